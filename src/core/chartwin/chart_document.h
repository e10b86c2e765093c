// The chart document: everything a chart window owns except the window itself. It holds the
// chart's data file (deleted with the document), the 512-slot price window, the drawing list
// (price record first, then overlays and oscillators) and the layout results of the last render.
// The Qt chart window holds one document, forwards its events and paints the rendered image.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chartwin/indicator_request.h"
#include "core/common/locale_format.h"
#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/indicators/plot_rec_list.h"
#include "core/render/bmp_chart_obj.h"
#include "core/render/draw_surface.h"

namespace tickwise {

class AppState;
class ITc2005Server;

// Chart type and zoom level kept for a chart in a chart group.
struct ChartGroupLook {
  std::uint8_t chart_type = 0;
  std::int32_t zoom = 1;
};

struct OpenChartArgs {
  std::string first_name;   // the symbol or file
  std::string second_name;  // the denominator of a relative-strength chart, else empty
  Interval interval = Interval::Daily;
  std::optional<ChartGroupLook> group;  // when the chart is built from a group record
  std::vector<IndicatorRequest> requests;
};

// What a render needs from the window: its canvas (fonts and measuring; may be null), its client
// size, the maker of off-screen bitmaps, the screen size and the user's locale.
struct RenderTarget {
  IDrawSurface* canvas = nullptr;
  std::int32_t client_width = 0;
  std::int32_t client_height = 0;
  BitmapFactory make_bitmap;
  std::int32_t screen_width = 1920;
  std::int32_t screen_height = 1080;
  LocaleFormat locale;
};

// The font of a chart window: "Arial", 11 pixels.
inline const FontSpec kChartWindowFont{"Arial", 11};

class ChartDocument {
 public:
  explicit ChartDocument(IMessageSink& messages);
  // Deletes the data file.
  ~ChartDocument();
  ChartDocument(const ChartDocument&) = delete;
  ChartDocument& operator=(const ChartDocument&) = delete;

  // Takes over `path` as the chart's data file (deleting a previous, different one), shows the
  // newest record (BarOffset 1) and refills the price window.
  void SetDataFile(const std::string& path);
  // Refills the price window from the data file for the current BarOffset; a read error shows
  // "Dang ... we have an error reading the price data." and keeps what was read.
  void LoadPriceWindow();
  // Draws the chart afresh into a new bitmap through a new renderer and takes the layout results
  // (BarSpacing, VisibleBars, PriceRight, PriceChartType, PriceBottom). A failure of the drawing
  // pass is shown through the messages; what was drawn stays. Returns true when a bitmap exists.
  bool RenderChart(const RenderTarget& target);

  std::string Title;         // the series title without trailing blanks
  std::string FirstName;     // the symbol or file the chart was built from
  std::string SecondName;    // denominator of a relative-strength chart
  std::string DataFile;      // the chart's data file of PriceRec records
  std::string SettingsFile;  // the .prm file its settings came from
  DataFormat Format = dfNone;
  SourceType Source = SourceType::Ascii;
  Interval ChartInterval = Interval::Daily;
  std::uint8_t PriceChartType = 0;  // the price record's Style as last reported by the renderer
  std::uint8_t PricePane = 0;       // 0 price alone, 1 with one lower pane, 2 with two or three
  std::int32_t Zoom = 1;            // 1..3
  std::int32_t BarOffset = 1;       // 1 shows the newest record
  std::int64_t RecordCount = 0;
  std::int32_t ScrollStep = 1;
  std::int32_t BackgroundColor = 0;  // the price record's ChartColors[0], 0x00BBGGRR
  PriceWindow Prices{};
  TPlotRecList PlotList;  // element 0 is the price record
  // Layout results of the last render.
  std::int32_t BarSpacing = 0;
  std::int32_t VisibleBars = 0;
  std::int32_t PriceRight = 0;
  std::int32_t PriceBottom = 0;
  std::int32_t DateLabelY = 0;           // top of the date labels, for tools that report the layout
  std::unique_ptr<IDrawSurface> Bitmap;  // the last rendered image, or none

 private:
  IMessageSink& messages_;
};

// Builds a chart: reads the source through the reader of the application's source type (the
// relative-strength series when a second name is given), converts it to weekly or monthly bars,
// takes the settings file of the symbol (or Defaults.prm) and builds the drawing list from the
// requests. Failures are shown through `messages` and give nullptr, leaving no data file behind.
std::unique_ptr<ChartDocument> OpenChart(AppState& app, const OpenChartArgs& args,
                                         IMessageSink& messages, const LocaleFormat& locale = {},
                                         ITc2005Server* server = nullptr);

// Kinds that need high and low prices; left out of a chart whose series has none.
bool NeedsHighAndLow(int kind);

}  // namespace tickwise
