// Indicator drawing: the computation, the value range by the kind's scale rule (catalogue),
// captions and value texts, the pane's reference levels and scale, the eleven drawing styles and
// the countdown marks.
#include <algorithm>
#include <cmath>

#include "core/common/texts.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/indicators/osc_calc.h"
#include "core/render/bmp_chart_obj.h"
#include "core/render/number_picture.h"

namespace tickwise {
namespace {

constexpr const char* kSignedPicture = " +##0.#0 ; -##0.#0 ";
constexpr const char* kMillions = " ##0.0 Mil";
constexpr char kArrowDown = '\xEA';
constexpr char kArrowUp = '\xE9';

}  // namespace

// Prepares the Osc buffer for the current bar count, visible bars, data format and interval, then
// runs the indicator's calculation over the prices into it; Shortfall is set by the calculation
// and read by every drawing loop below.
void TBmpChartObj::CalcOscPlot(TOscObj& rec) {
  Osc = PrepareCalc(rec, CalcSetup{.bar_count = BarCount,
                                   .display_count = VisibleBars,
                                   .data_format = DataFormat,
                                   .interval = Interval});
  if (!Osc) throw EMemException(std::string(texts::kMemoryProblem));
  CalcContext context(ErrorSink);
  rec.Calc(*Prices, *Osc, Shortfall, context);
  // A negative Shortfall after the calculation is reported as a parameter error rather than drawn.
  if (Shortfall < 0) throw EParamException(std::string(texts::kOscTooLarge));
}

void TBmpChartObj::OscMinMax(int lines) {
  // Starting both bounds from the last slot's first value keeps that value inside the range, and
  // it is the whole range when lines is 0.
  long double lo = B(511, 0), hi = B(511, 0);
  const std::int32_t j0 = std::max(FirstSlot() + Shortfall, 0);
  // At most four value lines are scanned, from the first slot offset by Shortfall (never below 0)
  // through slot 511.
  for (int line = 0; line < std::min(lines, 4); ++line)
    for (std::int32_t i = j0; i <= 511; ++i) {
      const long double v = B(i, line);
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  ScaleMin = lo;
  ScaleMax = hi;
}

// Fixes the pane's value range, reference levels and value picture from the catalogue's scale
// rule, then maps the pane, queues the caption, draws the scale if the rule asks for one and draws
// each line, appending its last value to the caption.
void TBmpChartObj::DrawOscPlot() {
  const IndicatorInfo* info = FindIndicatorInfo(PlotId);
  if (info == nullptr) return;
  const ScaleRule& rule = info->scale;
  auto widen_to = [this](long double v) {
    if (ScaleMin > v) ScaleMin = v;
    if (ScaleMax < v) ScaleMax = v;
  };
  bool has_grid = false;
  switch (rule.range) {
    case ScaleRange::kPricePane:
      ScaleMin = PriceMin;
      ScaleMax = PriceMax;
      // Price-pane indicators move the caption one text line further down; the shift at 658
      // applies it for overlays.
      ++CaptionLine;
      break;
    case ScaleRange::kFixed:
      ScaleMin = rule.fixed[0];
      ScaleMax = rule.fixed[1];
      break;
    case ScaleRange::kValues:
      OscMinMax(rule.value_lines);
      // At most two included values widen the range, whatever include_count says.
      for (std::int32_t k = 0; k < std::min<std::int32_t>(rule.include_count, 2); ++k)
        widen_to(rule.include[static_cast<std::size_t>(k)]);
      break;
    case ScaleRange::kVolume: {
      OscMinMax(rule.value_lines);
      // Volume keeps only the grid-rounded top: the bottom is forced to 0 and the grid step is
      // kept for WidenFlatRange.
      const GridRange grid = CalcGrid(ScaleMin, ScaleMax);
      ScaleMin = 0;
      ScaleMax = grid.Max;
      GridStep = grid.Step;
      has_grid = true;
      break;
    }
    case ScaleRange::kNone:
      return;
  }
  switch (rule.levels) {
    case ScaleLevels::kSpread:
      Levels[0] = ScaleMin;
      // The middle level is 0 when the range straddles zero, else the midpoint: -20..60 gives 0,
      // 10..30 gives 20.
      Levels[1] = (ScaleMin < 0 && 0 < ScaleMax) ? 0.0L : (ScaleMin + ScaleMax) / 2;
      Levels[2] = ScaleMax;
      break;
    case ScaleLevels::kVolume:
      // Half the truncated top, with integer division: a top of 1250001 gives 625000.
      Levels[0] = static_cast<long double>(TruncToward0(ScaleMax) / 2);
      Levels[1] = ScaleMax;
      break;
    case ScaleLevels::kFactory:
      break;
  }
  ScaleMode = rule.draws_scale ? 2 : 0;
  std::string picture;
  switch (rule.picture) {
    case ValuePicture::kPrice:
      picture = PriceMax <= 10 ? " #0.00## ; -#0.00## " : " ###0.## ";
      break;
    case ValuePicture::kSigned:
      picture = kSignedPicture;
      break;
    case ValuePicture::kPercent:
      picture = " +##.#0 ";
      break;
    case ValuePicture::kVolume:
      // Millions are chosen when the half-height level is at least 500000, so for a volume range
      // topping about one million or more.
      picture = Levels[0] >= 500000 ? kMillions : " ####";
      break;
    case ValuePicture::kNone:
      break;
  }
  // An indicator whose whole range lies within +-0.00001 is left out.
  if (std::fabs(static_cast<long double>(ScaleMin)) < 0.00001L &&
      std::fabs(static_cast<long double>(ScaleMax)) < 0.00001L)
    return;
  // The range is settled before MapPane, and every Ly and Dy call below comes after the mapping is
  // made.
  WidenFlatRange(has_grid);
  MapPane();

  std::string caption(info->pane_caption);
  const int caption_x = LeftMargin;
  // The caption sits at the device row of ScaleMax, which the pane mapping places at the top plus
  // the text band.
  int caption_y = Dy(static_cast<long double>(Ly(ScaleMax)));
  if (info->overlay) caption_y += CaptionLine * 2 * HalfText;
  QueueText(caption, caption_x, caption_y, 0, BackColor, TextColor);

  if (ScaleMode == 2) DrawOscScale();

  const int lines = std::clamp<std::int32_t>(LineCount, 0, 4);
  for (int line = 0; line < lines; ++line) {
    const std::string value_text = DrawStyleLine(line, picture);
    if (!value_text.empty()) {
      int x = LeftMargin + MeasureCaptionWidth(caption);
      // On paper the value text starts no closer than one character width per caption character.
      if (Printing) x = std::max<int>(x, static_cast<int>(caption.size()) * CharWidth);
      // Canvas->PenColour() is the colour DrawStyleLine left set, so each value text matches its
      // line.
      QueueText(value_text, x, caption_y, 0, BackColor, Canvas->PenColour());
    }
    // The caption grows by each value text, even an empty one, so the next value text is placed
    // after all earlier ones.
    caption += value_text;
  }
}

// Draws one value line of the indicator in the current PlotStyle and returns the text of its value
// at slot 511, or an empty text; the pen width is restored at the end, the pen colour is not.
std::string TBmpChartObj::DrawStyleLine(int line, const std::string& picture) {
  const char decimal = Locale.DecimalSeparator;
  const std::int32_t j0 = std::max(FirstSlot() + Shortfall, 0);
  const int kept_width = Canvas->PenWidth();
  const int colour_line = std::min(line, 2);
  std::string text;
  auto value_text = [&](long double v) { return FormatPicture(picture, v, decimal); };
  // A segment runs from slot i's value to slot i + 1's, one bar spacing to the right, so its loops
  // stop at slot 510.
  auto segment = [&](std::int32_t i, int value) {
    const int x = SlotX(i);
    MappedLine(x, static_cast<long double>(Ly(B(i, value))), x + BarSpacing,
               static_cast<long double>(Ly(B(i + 1, value))));
  };
  // A vertical bar from logical 0 to the slot's value.
  auto histogram_bar = [&](std::int32_t i, int value) {
    const int x = SlotX(i);
    MappedLine(x, 0, x, static_cast<long double>(Ly(B(i, value))));
  };

  switch (PlotStyle) {
    case 0:
      // Style 0 for an indicator with countdown marks draws the marks instead of a line.
      if (const IndicatorInfo* info = FindIndicatorInfo(PlotId); info && info->marks.shown) {
        text = DrawCountdownMarks();
        break;
      }
      Canvas->SetPenColour(LineColors[static_cast<std::size_t>(colour_line)]);
      Canvas->SetPenWidth(ThinPen());
      // The line breaks where its start value lies outside the pane's range. The end of one
      // segment is the start of the next: its device y is mapped once.
      for (std::int32_t i = j0, mapped_slot = -1, mapped_y = 0; i <= 510; ++i) {
        const long double v = B(i, line);
        // Values outside the range and NaN both fail this test and leave a gap.
        if (!(ScaleMin <= v && v <= ScaleMax)) continue;
        const int x = SlotX(i);
        // The cached y is used only when the previous slot drew, since mapped_slot is set only
        // after a drawn segment.
        const int y1 = mapped_slot == i ? mapped_y : Dy(static_cast<long double>(Ly(B(i, line))));
        const int y2 = Dy(static_cast<long double>(Ly(B(i + 1, line))));
        Canvas->Line(x, y1, x + BarSpacing, y2);
        mapped_slot = i + 1;
        mapped_y = y2;
      }
      // Without the check, an empty picture would give the general number form.
      if (!picture.empty()) text = value_text(B(511, line));
      break;
    case 1:
    case 2:
      // These styles read values line + 1 and line + 2 of a slot: lines 0 and 1 only.
      if (line > 1) break;
      Canvas->SetPenColour(LineColors[0]);
      Canvas->SetPenWidth(PenWidth);
      for (std::int32_t i = j0; i <= 511; ++i) {
        const int x = SlotX(i);
        MappedLine(x, static_cast<long double>(Ly(B(i, line))), x,
                   static_cast<long double>(Ly(B(i, line + 1))));
        if (PlotStyle == 2) {
          // The cross-tick is widened on paper by the zoom.
          const int w = Printing ? PenWidth + Zoom + 2 : PenWidth + 1;
          const long double y = static_cast<long double>(Ly(B(i, line + 2)));
          MappedLine(x, y, x + w, y);
        }
      }
      text = value_text(B(511, line + 2));
      break;
    case 5:
      Canvas->SetPenColour(LineColors[0]);
      Canvas->SetPenWidth(PenWidth);
      for (std::int32_t i = j0; i <= 511; ++i) {
        const int x = SlotX(i);
        const long double y = static_cast<long double>(Ly(B(i, line)));
        // Each value is a two-pixel-wide dash centred on the slot.
        MappedLine(x - 1, y, x + 1, y);
      }
      text = value_text(B(511, line));
      break;
    case 6:
      Canvas->SetPenColour(LineColors[static_cast<std::size_t>(colour_line)]);
      Canvas->SetPenWidth(ThinPen());
      // The line breaks where its start value is exactly 0.
      for (std::int32_t i = j0; i <= 510; ++i)
        if (B(i, line) != 0) segment(i, line);
      text = value_text(B(511, line));
      break;
    case 7:
      Canvas->SetPenColour(LineColors[3]);
      Canvas->SetPenWidth(ThinPen());
      // Style 7 uses the fourth colour and never breaks.
      for (std::int32_t i = j0; i <= 510; ++i) segment(i, line);
      text = value_text(B(511, line));
      break;
    case 8:
      Canvas->SetPenColour(LineColors[0]);
      Canvas->SetPenWidth(PenWidth);
      for (std::int32_t i = j0; i <= 511; ++i) histogram_bar(i, line);
      if (!picture.empty()) text = value_text(B(511, line));
      break;
    case 9:
      Canvas->SetPenWidth(PenWidth);
      for (std::int32_t i = j0; i <= 511; ++i) {
        // Each bar's colour follows the sign of the slot's value 1.
        Canvas->SetPenColour(B(i, 1) > 0 ? LineColors[0] : LineColors[1]);
        histogram_bar(i, line);
      }
      // The kMillions picture expects millions, so the value is divided first: 2500000 shows as "
      // 2.5 Mil".
      text = value_text(picture == kMillions ? B(511, line) / 1000000 : B(511, line));
      break;
    case 10:
      Canvas->SetPenWidth(ThinPen());
      for (std::int32_t i = j0; i <= 511; ++i) {
        const long double mode = B(i, 2);
        // Only slots whose value 2 is 1 or 2 draw a level line at value 3, in the first or second
        // colour.
        if (mode != 1 && mode != 2) continue;
        Canvas->SetPenColour(mode == 1 ? LineColors[0] : LineColors[1]);
        const int x = SlotX(i);
        const long double y = static_cast<long double>(Ly(B(i, 3)));
        MappedLine(x, y, x + BarSpacing, y);
      }
      if (B(511, 2) == 1)
        text = "Up Sup @ " + value_text(B(511, 3));
      else if (B(511, 2) == 2)
        text = "Dn Res @ " + value_text(B(511, 3));
      break;
    default:  // 3, 4 and unknown styles draw nothing
      break;
  }
  Canvas->SetPenWidth(kept_width);
  return text;
}

// Draws the setup bars, the signal marks and the count numbers of a countdown indicator and
// returns the count text of slot 511; brush and pen width are restored at the end, and the surface
// font after each mark.
std::string TBmpChartObj::DrawCountdownMarks() {
  const CountdownMarks& marks = FindIndicatorInfo(PlotId)->marks;
  const BrushStyle kept_brush = Canvas->BrushStyleOf();
  const Colour kept_brush_colour = Canvas->BrushColour();
  const int kept_width = Canvas->PenWidth();
  const FontSpec surface_font = Canvas->Font();
  Canvas->SetPenWidth(PenWidth);
  // The value text takes the colour of the last recoloured setup, else the text colour.
  Canvas->SetPenColour(TextColor);
  Canvas->SetBrushColour(BackColor);

  // Text under the pane mapping: the font height is in logical units, so glyphs scale by the
  // pane's vertical ratio; heights are measured back in logical units, widths in pixels.
  const long double ratio = Mapping().Ratio();
  // Never below the smallest readable text: a low pane would scale the marks to a few pixels.
  auto scaled = [ratio](FontSpec font) {
    // With an 11-pixel surface font at ratio 0.5, lround gives 6 before the minimum is applied.
    font.PixelHeight =
        std::max(kMinChartTextPixels, static_cast<int>(std::lround(font.PixelHeight * ratio)));
    return font;
  };
  const FontSpec mark_font = scaled(FontSpec{"Wingdings", surface_font.PixelHeight});
  const FontSpec number_font = scaled(surface_font);
  // A zero or negative ratio falls back to 1 so text heights are never divided by it.
  const long double ratio_or_1 = ratio > 0 ? ratio : 1;

  const std::int32_t j0 = std::max(FirstSlot() + Shortfall, 0);
  for (std::int32_t i = j0; i <= 511; ++i) {
    const int x = SlotX(i);
    const long double setup = B(i, 1);
    if (setup >= 9 || setup <= -9) {
      Canvas->SetPenColour(setup >= 9 ? LineColors[1] : LineColors[0]);
      // A setup of 9.7 at slot 5 repaints min(9, 6) = 6 bars, so P is never asked for a slot below
      // 0.
      const std::int64_t n = std::min<std::int64_t>(TruncToward0(std::fabs(setup)), i + 1);
      for (std::int64_t k = 0; k < n; ++k) {
        const PriceRec& bar = P(static_cast<int>(i - k));
        const int bx = x - static_cast<int>(k) * BarSpacing;
        const float body_top = bar.Close < bar.Open ? bar.Open : bar.Close;
        // For chart type 4 the repaint runs from the high down to the body top only, else down to
        // the low.
        const float bottom = PriceChartType == 4 ? body_top : bar.Low;
        MappedLine(bx, static_cast<long double>(Ly(bar.High)), bx,
                   static_cast<long double>(Ly(bottom)));
      }
    }

    const long double signal = B(i, 0);
    const long double count = B(i, 2);
    std::string text;
    FontSpec font = number_font;
    bool above = true;
    Colour colour = LineColors[1];
    // A signal of 1 or -1 takes priority over the count; a slot with neither is skipped.
    if (signal == 1) {
      text = std::string(1, kArrowDown);
      font = mark_font;
    } else if (signal == -1) {
      text = std::string(1, kArrowUp);
      font = mark_font;
      above = false;
      colour = LineColors[0];
    } else if (count > 0) {
      text = FormatPicture("##", count, Locale.DecimalSeparator);
    } else if (count < 0) {
      text = FormatPicture("##", -count, Locale.DecimalSeparator);
      above = false;
      colour = LineColors[0];
    } else {
      continue;
    }
    Canvas->SetFont(font);
    const TextExtent extent = Canvas->MeasureText(text);
    const long double h = extent.Height / ratio_or_1;
    const PriceRec& bar = P(i);
    // The mark's top is in logical units, a set number of text heights above the high or below the
    // low, truncated.
    const long double top = above ? std::trunc(bar.High * UnitsPerValue + h * marks.top_over_high)
                                  : std::trunc(bar.Low * UnitsPerValue - h * marks.top_under_low);
    Canvas->SetFontColour(colour);
    // Centred on the slot by half the measured width.
    Canvas->TextOut(x - extent.Width / 2, Dy(top), text);
    Canvas->SetFont(surface_font);
  }

  std::string value_text;
  if (B(511, 2) != 0)
    value_text = " CD =" + FormatPicture(" ## ", std::fabs(B(511, 2)), Locale.DecimalSeparator);
  Canvas->SetBrushStyle(kept_brush);
  Canvas->SetBrushColour(kept_brush_colour);
  Canvas->SetPenWidth(kept_width);
  return value_text;
}

// Draws the pane's reference levels between BeginScale and EndScale: a grey reference line across
// the pane (except for style 9), a tick at ScaleX and a level text beside it.
void TBmpChartObj::DrawOscScale() {
  const ScaleState kept = BeginScale();

  const int levels = std::clamp<std::int32_t>(LevelCount, 0, 4);
  std::string picture;
  if (PlotStyle == 9 && levels > 0)
    picture = Levels[static_cast<std::size_t>(levels - 1)] / 1000000 >= 1 ? kMillions : " ####0 ";
  for (int i = 0; i < levels; ++i) {
    const long double level = Levels[static_cast<std::size_t>(i)];
    const int y = Dy(static_cast<long double>(Ly(level)));
    if (PlotStyle != 9) {
      // Levels of 10 or more show as signed whole numbers, smaller ones with one or two decimals;
      // zero shows as " 0.0".
      picture = std::fabs(level) >= 10 ? " +####0 ; -####0 " : " +#0.0#; -##0.0#; 0.0";
      Canvas->SetPenColour(ReferenceLineGrey(BackColor));
      Canvas->Line(LeftMargin, y, ScaleX - 1, y);
    }
    Canvas->SetPenColour(TextColor);
    Canvas->Line(ScaleX, y, ScaleX + TickLen, y);
    const long double shown = picture == kMillions ? level / 1000000 : level;
    QueueText(FormatPicture(picture, shown, Locale.DecimalSeparator), ScaleX + TickLen,
              y - HalfText, 1, BackColor, TextColor);
  }
  EndScale(kept);
}

}  // namespace tickwise
