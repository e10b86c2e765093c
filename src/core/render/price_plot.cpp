// The price pane: value range, price scale with the last-close marker, date grid, bars in one of
// five chart types, and the title caption.
#include <algorithm>
#include <cmath>

#include "core/common/text_convert.h"
#include "core/render/bmp_chart_obj.h"
#include "core/render/number_picture.h"

namespace tickwise {
namespace {

constexpr Colour kFallingBody = Rgb(255, 128, 128);
constexpr Colour kRisingBody = Rgb(128, 255, 128);

}  // namespace

void TBmpChartObj::DrawPricePlot() {
  PriceMinMax();
  const GridRange grid = CalcGrid(ScaleMin, ScaleMax);
  ScaleMin = grid.Min;
  ScaleMax = grid.Max;
  GridStep = grid.Step;
  WidenFlatRange(true, PictureStep(PriceScalePicture(GridStep)));
  MapPane();
  if (ScaleMode == 2) DrawPriceScale();
  DrawDateGrid();
  DrawPriceBars();
  QueuePriceCaption();
  PriceMin = ScaleMin;
  PriceMax = ScaleMax;
}

void TBmpChartObj::PriceMinMax() {
  // An empty range of visible slots leaves the values of the newest bar.
  const PriceRec& last = P(511);
  long double lo = PlotStyle == 0 ? last.Close : last.Low;
  long double hi = PlotStyle == 0 ? last.Close : last.High;
  for (std::int32_t i = std::max(FirstSlot(), 0); i <= 511; ++i) {
    const PriceRec& r = P(i);
    if (PlotStyle == 0) {
      lo = std::min<long double>(lo, r.Close);
      hi = std::max<long double>(hi, r.Close);
    } else {
      lo = std::min<long double>(lo, r.Low);
      hi = std::max<long double>(hi, r.High);
    }
  }
  ScaleMin = lo;
  ScaleMax = hi;
}

void TBmpChartObj::DrawPriceScale() {
  const ScaleState kept = BeginScale();

  const char* picture = PriceScalePicture(GridStep);

  // Labels from ScaleMin up to the last grid value not above ScaleMax.
  if (GridStep > 0 && (static_cast<long double>(ScaleMax) - ScaleMin) / GridStep <= 10000) {
    Real48 v = ScaleMin;
    int labels = 0;  // a step lost in the precision of huge values must not loop for ever
    do {
      const int y = Dy(static_cast<long double>(LyTrunc(v)));
      if (Modern()) {
        // The modern look's faint grid line across the pane at each step.
        Canvas->SetPenColour(kModernGrid);
        Canvas->Line(LeftMargin, y, ScaleX - 1, y);
        Canvas->SetPenColour(TextColor);
      }
      Canvas->Line(ScaleX, y, ScaleX + TickLen, y);
      QueueText(FormatPicture(picture, v, Locale.DecimalSeparator), ScaleX + TickLen, y - HalfText,
                1, BackColor, TextColor);
      v = v + GridStep;
    } while (!(v > ScaleMax) && ++labels < 10000);
  }

  // The last close, in inverse colours on a box of the bar colour.
  const long double close = P(511).Close;
  const int y = Dy(static_cast<long double>(LyTrunc(close)));
  QueueText(FormatPicture(" ###0.#0## ", close, Locale.DecimalSeparator), ScaleX + TickLen,
            y - HalfText, 0, BarColor, InverseColour(BarColor));

  EndScale(kept);
}

void TBmpChartObj::DrawPriceBars() {
  const int kept_width = Canvas->PenWidth();
  Canvas->SetPenMode(PenMode::Copy);
  Canvas->SetPenWidth(PenWidth);
  Canvas->SetPenColour(BarColor);
  const int w = Printing ? PenWidth + Zoom + 2 : PenWidth + 1;
  const std::int32_t first = std::max(FirstSlot(), 0);

  if (PlotStyle == 0) {
    for (std::int32_t i = first; i <= 510; ++i)
      MappedLine(SlotX(i), Ly(P(i).Close), SlotX(i + 1), Ly(P(i + 1).Close));
  } else if (PlotStyle >= 1 && PlotStyle <= 4) {
    const BrushStyle kept_brush = Canvas->BrushStyleOf();
    const Colour kept_brush_colour = Canvas->BrushColour();
    for (std::int32_t i = first; i <= 511; ++i) {
      const PriceRec& r = P(i);
      const int x = SlotX(i);
      const int high = Dy(Ly(r.High)), low = Dy(Ly(r.Low));
      const int close = Dy(Ly(r.Close)), open = Dy(Ly(r.Open));
      switch (PlotStyle) {
        case 1:
          Canvas->Line(x, high, x, low);
          break;
        case 2:
          Canvas->Line(x, high, x, low);
          Canvas->Line(x, close, x + w, close);
          break;
        case 3:
          // Data without opens get no open tick.
          if (r.Open > 0.000001f) Canvas->Line(x, open, x - w, open);
          Canvas->Line(x, close, x + w, close);
          Canvas->Line(x, high, x, low);
          break;
        case 4:
          if (r.Close < r.Open) {
            Canvas->Line(x, high, x, low);
            Canvas->SetBrushColour(kFallingBody);
            Canvas->Rectangle(x - w + 1, open, x + w, close);
          } else if (r.Close > r.Open) {
            Canvas->Line(x, high, x, low);
            Canvas->SetBrushColour(kRisingBody);
            Canvas->Rectangle(x - w + 1, close, x + w, open);
          } else {
            Canvas->Line(x - w + 1, open, x + w, open);
            Canvas->Line(x, high, x, low);
          }
          break;
        default:
          break;
      }
    }
    Canvas->SetBrushStyle(kept_brush);
    Canvas->SetBrushColour(kept_brush_colour);
  }
  Canvas->SetPenWidth(kept_width);
}

void TBmpChartObj::QueuePriceCaption() {
  const char* suffix = nullptr;
  switch (Interval) {
    case 0:
      suffix = " dly ";
      break;
    case 1:
      suffix = " wky ";
      break;
    case 2:
      suffix = " mly ";
      break;
    default:
      break;
  }
  const std::string head = suffix ? Title + suffix : std::string();
  const char decimal = Locale.DecimalSeparator;
  // The change from the previous close; a chart of one loaded bar has none (the slot below it is
  // the end mark, whose close may be left from an earlier window).
  std::string change;
  if (P(510).Date != 0)
    change = FormatPicture(
        " +###0.#0##; -###0.#0##",
        static_cast<long double>(P(511).Close) - static_cast<long double>(P(510).Close), decimal);
  const std::string date = FormatShortDate(LastDate, Locale);
  const int x = LeftMargin;
  const int y = Dy(static_cast<long double>(Ly(ScaleMax)));
  if (!Printing) {
    QueueText(head + change + " on " + date + "  ", x, y, 0, BackColor, TextColor);
    return;
  }
  QueueText(head + " thru " + date, x, y, 0, BackColor, TextColor);
  std::string values;
  const PriceRec& last = P(511);
  const std::pair<const char*, float> fields[] = {
      {"O=", last.Open}, {"H=", last.High}, {"L=", last.Low}, {"C=", last.Close}};
  for (const auto& [word, value] : fields)
    if (value != 0) values += word + FormatPicture(" ###0.#0## ", value, decimal);
  values += change;
  ++CaptionLine;
  QueueText(values, x, y + 2 * HalfText, 0, BackColor, TextColor);
}

}  // namespace tickwise
