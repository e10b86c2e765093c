// Drawing a chart allocates a few large image buffers (the bitmap, its true-colour copy, the
// indexed pixels) and frees them again. By default the C library hands such blocks back to the
// system at once, and the next chart pays for fresh, zeroed pages. A process that draws chart
// after chart keeps them instead.
#pragma once

namespace tickwise::platform {

// Keeps freed blocks of up to 32 MB in the heap for the next chart (and at most 64 MB of free
// heap in all). Call once at start, before the first chart.
void KeepImageBuffersForReuse();

}  // namespace tickwise::platform
