// TBmpChartObj: draws one complete chart (price pane with overlays, indicator panes, value
// scales, date axis, captions) onto a drawing surface: an off-screen bitmap on screen, or the
// printer page. A renderer is created, given its inputs, drawn once and freed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/locale_format.h"
#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/indicators/osc_obj.h"
#include "core/indicators/plot_rec_list.h"
#include "core/indicators/real48.h"
#include "core/render/chart_layout.h"
#include "core/render/chart_look.h"
#include "core/render/draw_surface.h"

namespace tickwise {

// An indicator cannot be computed from the loaded bars.
class EParamException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The output buffer of an indicator could not be allocated.
class EMemException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One deferred text, drawn after all panes so that no bar or line covers it.
struct TTxtRec {
  std::int32_t X = 0;  // left edge in device pixels
  std::int32_t Y = 0;  // top edge in device pixels
  Colour FontColor = 0;
  Colour BrushColor = 0;
  std::uint8_t BrushStyle = 0;  // 0 solid (the text cell is filled), 1 clear
  std::string Text;
};

// Makes the off-screen bitmap of a screen drawing (the platform's image surface).
using BitmapFactory = std::function<std::unique_ptr<IDrawSurface>(int width, int height)>;

// Pane captions by indicator kind (trailing spaces belong to them).
const char* PaneCaption(int kind);

// Everything a drawing pass is given.
struct ChartRenderInput {
  bool Printing = false;
  // The caller's surface: the chart window's canvas on screen (fonts and measuring), the printer
  // page in print mode (drawn on). May be null on screen.
  IDrawSurface* RefCanvas = nullptr;
  // The chart's size; at least 150 x 100 is drawn.
  std::int32_t ClientWidth = 150;
  std::int32_t ClientHeight = 100;
  // The number of bars to show; 0 lets the pass choose as many as fit.
  std::int32_t PresetVisibleBars = 0;
  std::string Title;
  std::int32_t Zoom = 1;
  TPlotRecList* PlotList = nullptr;
  const PriceWindow* Prices = nullptr;
  // Screen size of the screen the chart is on.
  std::int32_t ScreenWidth = 1920;
  std::int32_t ScreenHeight = 1080;
  // Makes the bitmap in screen mode.
  BitmapFactory MakeBitmap;
  // Short-date pattern of the captions and the decimal separator of every number.
  LocaleFormat Locale;
  IMessageSink* ErrorSink = nullptr;
  // The face the chart window gave its canvas (kept by the normal-size screen font).
  std::string RefFontFace = "Arial";
  // Character height of the chart window's canvas font before the renderer sets it.
  std::int32_t RefFontPixels = 11;
  // How the chart is drawn; the layout is the same in every look.
  ChartLook Look = ChartLook::Classic;
};

// The layout of a finished pass, which the chart window maps mouse positions with. All zero
// when the pass drew no bars.
struct ChartLayoutResult {
  std::int32_t BarSpacing = 0;   // pixels per bar
  std::int32_t VisibleBars = 0;  // never negative
  std::int32_t ScaleX = 0;       // x of the value scales
  std::int32_t DateLabelY = 0;   // top of the date labels
  std::uint8_t PriceChartType = 0;
  friend bool operator==(const ChartLayoutResult&, const ChartLayoutResult&) = default;
};

struct ChartRenderResult {
  ChartLayoutResult Layout;
  std::unique_ptr<IDrawSurface> Bitmap;  // screen mode: the drawn bitmap, else none
  std::string ErrorMessage;              // the failure that ended the pass, else empty
};

// The renderer keeps its inputs as a private part of itself, so that each step of the pass
// reads them by name.
class TBmpChartObj : private ChartRenderInput {
 public:
  explicit TBmpChartObj(ChartRenderInput input);
  ~TBmpChartObj();
  TBmpChartObj(const TBmpChartObj&) = delete;
  TBmpChartObj& operator=(const TBmpChartObj&) = delete;

  // The drawing pass; call once. A failure ends it with its message shown through `ErrorSink`
  // (when set) and returned; what was drawn before stays.
  ChartRenderResult DrawChart();

  // First visible slot f = 513 - VisibleBars.
  std::int32_t FirstSlot() const { return 513 - VisibleBars; }
  // x of a slot.
  std::int32_t SlotX(std::int32_t slot) const {
    return LeftMargin + (slot - FirstSlot()) * BarSpacing;
  }

  // Scratch values of the pass after DrawChart, for tests of the layout.
  struct ScratchView {
    std::int32_t Width, Height, FontSize, CharWidth, TickLen, PenWidth;
    std::array<std::uint16_t, 49> DateLabelX;
    Real48 PriceMin, PriceMax, ScaleMin, ScaleMax, GridStep;
  };
  ScratchView ScratchForTests() const;

 private:
  // --- Fields of the drawing pass, in declaration order -----------------------------------------
  std::uint8_t DataFormat = 0;
  std::uint8_t PlotId = 0;
  std::uint8_t Interval = 0;
  std::uint8_t PlotStyle = 2;
  std::uint8_t PriceChartType = 2;
  std::uint8_t PaneCode = 0;
  std::uint8_t ScaleMode = 2;
  std::int32_t CaptionLine = 0;
  std::int32_t LineCount = 0;
  std::int32_t LevelCount = 0;
  std::array<Real48, 4> Levels{};
  std::array<std::uint16_t, 49> DateLabelX{};
  Colour BackColor = 0;
  Colour BarColor = 0;
  Colour TextColor = 0;
  std::array<Colour, 4> LineColors{};
  std::int32_t Height = 0;
  std::int32_t Width = 0;
  std::int32_t BarSpacing = 3;
  std::int32_t PenWidth = 0;
  std::int32_t LeftMargin = 12;
  std::int32_t Shortfall = 0;
  std::int32_t ScaleX = 0;
  std::int32_t DateLabelY = 0;
  std::int32_t TickLen = 0;
  std::int32_t HalfText = 0;
  std::int32_t CharWidth = 0;
  Real48 GridStep;
  Real48 ScaleMin, ScaleMax;
  Real48 PriceMin, PriceMax;
  std::unique_ptr<OscBuffer> Osc;  // the OscBuffer of the indicator being drawn
  std::int32_t BarCount = 0;
  std::int32_t VisibleBars = 0;
  double LastDate = 0;
  std::int32_t RefWidth = 0, RefHeight = 0;
  Real48 UnitsPerValue;
  std::int32_t FontSize = 8;
  IDrawSurface* Canvas = nullptr;  // bound to Bitmap or to the printer page
  std::vector<TTxtRec> Texts;
  std::unique_ptr<IDrawSurface> Bitmap;
  std::string ErrorMessage;

  // --- Steps of the pass ------------------------------------------------------------------------
  void DrawAll();
  void LoadPlotRec(TOscObj& rec);
  void SetupFonts();
  void DefaultVisibleBars();
  void DrawDateLabels();
  void DrawDateGrid();
  // Sets UnitsPerValue and the pane mapping for PaneCode from ScaleMin and ScaleMax.
  void MapPane();
  void ResetMapping() { mapping_ = PaneMapping(); }
  void QueueText(std::string text, int device_x, int device_y, std::uint8_t brush_style,
                 Colour brush_colour, Colour font_colour);
  void DrawQueuedTexts();
  void DrawPricePlot();
  void PriceMinMax();
  void DrawPriceScale();
  // Prepares the indicator, computes it into Osc and checks its shortfall (throws on failure).
  void CalcOscPlot(TOscObj& rec);
  void DrawOscPlot();
  void OscMinMax(int lines);
  void DrawOscScale();
  // A value scale draws with a clear brush, a thin pen and the text colour; EndScale gives the
  // brush style and pen width back.
  struct ScaleState {
    BrushStyle Brush;
    int Width;
  };
  ScaleState BeginScale();
  void EndScale(ScaleState kept);
  // Logical y of a value: Round(v * UnitsPerValue) for bars, lines and captions, Trunc for the
  // price scale and the date grid.
  std::int64_t Ly(long double v) const { return RoundHalfEven(v * UnitsPerValue); }
  std::int64_t LyTrunc(long double v) const { return TruncToward0(v * UnitsPerValue); }
  // Device y of a logical y under the current mapping.
  int Dy(long double logical_y) const { return mapping_.DeviceY(logical_y); }
  const PaneMapping& Mapping() const { return mapping_; }
  // The text font of the pass.
  const FontSpec& TextFont() const { return text_font_; }
  void ClearBackground();
  // The modern look's thin lines between the panes in use.
  void DrawPaneSeparators();
  // The pane of the record being drawn, with the row of its bottom edge (where its lowest value
  // lands): what an overlay or an oscillator may draw on.
  PixelRect PaneClip() const;
  bool Modern() const { return Look == ChartLook::Modern; }
  // Widens a range of one value; the step is at least `smallest_shown_step`, the finest step
  // the scale's labels can tell apart.
  void WidenFlatRange(bool has_grid, long double smallest_shown_step = 0);
  // The drawing of one indicator line by style; returns the value text.
  std::string DrawStyleLine(int line, const std::string& picture);
  std::string DrawCountdownMarks();
  void DrawPriceBars();
  void QueuePriceCaption();
  // Width of a text in the text font, measured on the surface it is drawn on.
  int MeasureCaptionWidth(const std::string& text);
  // A value of the indicator buffer.
  long double B(int slot, int value) const {
    return (*Osc)[static_cast<std::size_t>(slot)][static_cast<std::size_t>(value)];
  }
  const PriceRec& P(int slot) const { return (*Prices)[static_cast<std::size_t>(slot)]; }
  // Line with logical y coordinates under the current mapping.
  void MappedLine(int x1, long double ly1, int x2, long double ly2);
  int ThinPen() const { return Printing ? PenWidth : 1; }

  PaneMapping mapping_;
  FontSpec text_font_;
  // The clip and smoothing of the canvas before the pass (the printer page is the caller's).
  std::optional<PixelRect> kept_clip_;
  bool kept_antialiasing_ = false;
};

// The smallest chart text in pixels: smaller glyphs cannot be read.
inline constexpr int kMinChartTextPixels = 8;
// The price scale's label picture for a grid step.
const char* PriceScalePicture(long double grid_step);

// Grey of the reference lines against a background.
Colour ReferenceLineGrey(Colour back);
// Each of red, green and blue replaced by 255 minus its value.
inline Colour InverseColour(Colour c) {
  return (~c) & 0xFFFFFF;
}

}  // namespace tickwise
