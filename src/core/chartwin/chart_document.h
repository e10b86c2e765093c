// The chart document: everything a chart window owns except the window itself. It holds the
// chart's data file (deleted with the document), the 512-slot price window, the drawing list
// (price record first, then overlays and oscillators) and the layout results of the last render.
// The Qt chart window holds one document, forwards its events and paints the rendered image.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/chartwin/chart_interaction.h"
#include "core/chartwin/chart_mode.h"
#include "core/chartwin/drawing_tools.h"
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
class TempNameService;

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
  ChartLook look = ChartLook::Classic;  // the user's choice of look
};

// The font of a chart window: "Arial", 11 pixels.
inline const FontSpec kChartWindowFont{"Arial", 11};

// What the window does after an operation of its document.
struct ChartResponse {
  bool render = false;                      // render the chart again (RenderChart), then repaint
  bool repaint = false;                     // the bitmap or the feedback lines changed: repaint
  bool release_mode = false;                // a one-figure drawing mode ended: release its button
  std::optional<ClientPoint> move_pointer;  // move the mouse pointer here (client coordinates)

  static ChartResponse Render() { return WithFlags(true, false); }
  static ChartResponse Repaint() { return WithFlags(false, true); }

 private:
  static ChartResponse WithFlags(bool render, bool repaint) {
    ChartResponse response;
    response.render = render;
    response.repaint = repaint;
    return response;
  }
};

class ChartDocument {
 public:
  explicit ChartDocument(IMessageSink& messages);
  // Deletes the data file.
  ~ChartDocument();
  ChartDocument(const ChartDocument&) = delete;
  ChartDocument& operator=(const ChartDocument&) = delete;

  // --- Building (OpenChart) and rendering --------------------------------------------------------
  // Takes over `path` as the chart's data file (deleting a previous, different one), shows the
  // newest record (BarOffset 1) and refills the price window.
  void SetDataFile(const std::string& path);
  // The same when the data file's records are at hand in memory (all of them, oldest first): the
  // price window is filled from them, not read back from the file. Later fills read the file.
  void SetDataFile(const std::string& path, std::span<const PriceRec> records);
  // Refills the price window from the data file for the current BarOffset; a read error shows
  // "Dang ... we have an error reading the price data." and keeps what was read.
  void LoadPriceWindow();
  // Shows the bars up to `bar_offset` records back from the newest (1 the newest) and refills
  // the price window.
  void ShowFromOffset(std::int32_t bar_offset);
  // Draws the chart afresh into a new bitmap through a new renderer and takes the layout results
  // (BarSpacing, VisibleBars, PriceRight, PriceBottom). A failure of the drawing pass is shown
  // through the messages; what was drawn stays. The new bitmap has no figures: a pending channel
  // parallel, collected tool clicks and the cross-hair go. Returns true when a bitmap exists.
  bool RenderChart(const RenderTarget& target);
  // The price record's chart type (Style) and expand level, as a group record or the user sets
  // them.
  void SetChartType(std::uint8_t chart_type);
  void SetZoom(std::int32_t zoom);

  // --- Chart window events -----------------------------------------------------------------------
  // Activation: the caption becomes the title, ScrollStep the application's shared default,
  // tracking follows the read-values mode, a drag in progress and collected clicks go.
  ChartResponse Activate(std::int32_t default_scroll_step, ChartMode mode);
  // Back to older bars (left arrow, wheel down); `to_oldest` with Shift on the arrow.
  ChartResponse ScrollBack(bool to_oldest = false);
  // Forward to newer bars (right arrow, wheel up); `to_newest` with Shift on the arrow.
  ChartResponse ScrollForward(bool to_newest = false);
  // An item of the step pop-up (index into kScrollSteps): sets ScrollStep and the shared default.
  void ChooseScrollStep(std::size_t item, std::int32_t& default_scroll_step);
  // Expand and compress (zoom levels 1..3), and removing every indicator.
  ChartResponse Expand();
  ChartResponse Compress();
  ChartResponse RemoveIndicators();
  // Drops entry `list_index` of the main window's indicator list (kind list_index + 1) at client
  // (x, y) of a client area `client_height` high, with the pane rules; its settings are copied
  // from the chart's settings file. A series without high, low and close refuses the kinds that
  // need them with "Oh my! This indicator needs data \n\rwith Hi-Lo-Close values.".
  ChartResponse AddIndicator(int list_index, int x, int y, int client_height);
  // The read-out of the bar under client x in the caption (the title when there is none).
  void ShowValues(int x);
  // Mouse events in the chart: a click without drag, the left button, moves (with the left
  // button held or not) and arrow keys in read-values mode.
  ChartResponse Click(ChartMode mode);
  ChartResponse LeftButtonDown(ChartMode mode, int x, int y);
  ChartResponse MouseMove(ChartMode mode, int x, int y, bool left_held);
  ChartResponse LeftButtonUp(ChartMode mode, int x, int y, bool shift);
  enum class ArrowKey : std::uint8_t { Left, Right, Up, Down };
  ChartResponse ReadValuesKey(ChartMode mode, ArrowKey key);

  // --- State -------------------------------------------------------------------------------------
  const std::string& Title() const { return title_; }
  const std::string& Caption() const { return caption_; }
  const std::string& FirstName() const { return first_name_; }
  const std::string& SecondName() const { return second_name_; }
  const std::string& DataFile() const { return data_file_; }
  const std::string& SettingsFile() const { return settings_file_; }
  DataFormat Format() const { return format_; }
  SourceType Source() const { return source_; }
  // Read from the price record (PlotList[0]).
  Interval ChartInterval() const;
  std::uint8_t PriceChartType() const;
  std::uint8_t PricePane() const;
  std::int32_t Zoom() const;
  std::int32_t BackgroundColor() const;  // 0x00BBGGRR
  std::int32_t BarOffset() const { return bar_offset_; }
  std::int64_t RecordCount() const { return record_count_; }
  std::int32_t ScrollStep() const { return scroll_step_; }
  const PriceWindow& Prices() const { return prices_; }
  const TPlotRecList& PlotList() const { return plot_list_; }
  // Layout results of the last render (0 before one, and after a render that drew no bars).
  std::int32_t BarSpacing() const { return layout_.BarSpacing; }
  std::int32_t VisibleBars() const { return layout_.VisibleBars; }
  std::int32_t PriceRight() const { return price_right_; }
  std::int32_t PriceBottom() const { return price_bottom_; }
  std::int32_t DateLabelY() const { return layout_.DateLabelY; }
  // The last rendered image (with the figures drawn since), or none.
  IDrawSurface* Bitmap() const { return bitmap_.get(); }
  const LocaleFormat& Locale() const { return locale_; }
  // Read values and drawing tools.
  bool Tracking() const { return tracking_; }
  std::optional<ClientPoint> CrossHair() const { return cross_hair_; }
  const DrawingTools& Tools() const { return tools_; }
  // Every line to draw over the bitmap now (cross-hair and tool feedback), in drawing order.
  std::vector<FeedbackLine> Overlay() const;

 private:
  friend std::unique_ptr<ChartDocument> OpenChart(AppState&, const OpenChartArgs&, IMessageSink&,
                                                  const LocaleFormat&, ITc2005Server*);
  TOscObj& PriceRecord() { return plot_list_[0]; }
  const TOscObj* PriceRecordOrNull() const;
  ChartResponse MoveTo(std::int32_t bar_offset);
  void MoveCrossHair(ClientPoint to);
  ToolLayout LayoutForTools() const;
  int CountOscillators() const;
  void SortPlotListByKind();
  std::unique_ptr<TOscObj> IndicatorFromSettingsFile(int kind);
  void AssignPanes(int oscillators, std::uint8_t target_pane);

  IMessageSink& messages_;
  std::string title_;
  std::string caption_;
  std::string first_name_;
  std::string second_name_;
  std::string data_file_;
  std::string settings_file_;
  DataFormat format_ = dfNone;
  SourceType source_ = SourceType::Ascii;
  std::int32_t bar_offset_ = 1;
  std::int64_t record_count_ = 0;
  std::int32_t scroll_step_ = 1;
  PriceWindow prices_{};
  TPlotRecList plot_list_;  // element 0 is the price record
  ChartLayoutResult layout_;
  std::int32_t price_right_ = 0;
  std::int32_t price_bottom_ = 0;
  std::unique_ptr<IDrawSurface> bitmap_;
  LocaleFormat locale_;
  bool tracking_ = false;
  std::optional<ClientPoint> cross_hair_;  // shown until the next render
  DrawingTools tools_;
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

// A series read for a chart: the reader's data file (oldest first; owned by the caller until a
// document takes it over), title, format and record count.
struct ChartSeries {
  std::string data_file;
  std::string title;
  DataFormat format = dfNone;
  std::int64_t count = 0;
  // The data file's records when the reader kept them in memory (a short series), else empty.
  std::vector<PriceRec> records;
};
// The first step of OpenChart: reads FirstName (or FirstName / SecondName) through the reader of
// `source` into a daily data file. Failures are shown through `messages` ("Dang! Can't digest
// ...") and give none, leaving no data file.
std::optional<ChartSeries> ReadChartSeries(SourceType source, const std::string& first_name,
                                           const std::string& second_name,
                                           TempNameService& temp_names, IMessageSink& messages,
                                           const LocaleFormat& locale = {},
                                           ITc2005Server* server = nullptr);
enum class ConvertOutcome : std::uint8_t {
  Converted,      // daily series, or converted (the daily file deleted)
  Failed,         // shown through the messages; no data file left
  NoFinishedBar,  // too short for one finished week or month; no data file left, nothing shown
};
// Step two of OpenChart: weekly or monthly bars replace a daily series.
ConvertOutcome ConvertChartSeries(ChartSeries& series, Interval interval,
                                  TempNameService& temp_names, IMessageSink& messages);

}  // namespace tickwise
