#include "core/render/bmp_chart_obj.h"

#include <cmath>

#include "core/common/day_number.h"
#include "core/common/texts.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/render/number_picture.h"

namespace tickwise {

const char* PaneCaption(int kind) {
  const IndicatorInfo* info = FindIndicatorInfo(kind);
  return info != nullptr && !info->pane_caption.empty() ? info->pane_caption.data() : "";
}

const char* PriceScalePicture(long double grid_step) {
  if (grid_step <= 0.1L) return " ##0.##0";
  if (grid_step < 1) return " ##0.#0";
  if (grid_step < 10) return " ##0.0";
  return " ####0";
}

namespace {

int Brightness(Colour c) {
  return (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c)) / 1000;
}

// A bar or text colour too light to be read on the modern look's light ground.
Colour ReadableOnLight(Colour c) {
  return Brightness(c) > 170 ? kModernDark : c;
}

// An indicator's light line colour (yellow, lime, aqua) darkened on the light ground, keeping
// its hue so that the lines stay told apart.
Colour LineOnLight(Colour c) {
  constexpr int kBrightest = 120;
  const int brightness = Brightness(c);
  if (brightness <= kBrightest) return c;
  auto part = [&](int v) { return v * kBrightest / brightness; };
  return Rgb(part(RedOf(c)), part(GreenOf(c)), part(BlueOf(c)));
}

}  // namespace

Colour ReferenceLineGrey(Colour back) {
  if (back == Rgb(128, 128, 128)) return Rgb(192, 192, 192);
  if (back == kBlack || back == Rgb(192, 192, 192)) return Rgb(128, 128, 128);
  return Rgb(192, 192, 192);
}

TBmpChartObj::TBmpChartObj(ChartRenderInput input) : ChartRenderInput(std::move(input)) {
  Width = ClientWidth < 150 ? 150 : ClientWidth;
  Height = ClientHeight < 100 ? 100 : ClientHeight;
  VisibleBars = PresetVisibleBars;
}
TBmpChartObj::~TBmpChartObj() = default;

ChartRenderResult TBmpChartObj::DrawChart() {
  ErrorMessage.clear();
  ChartRenderResult result;
  if (!Prices || !PlotList || PlotList->Count() == 0) return result;
  // Step 1: the loaded bars, from slot 511 down; slot 0 is never examined.
  BarCount = 0;
  for (int slot = 511; slot >= 1 && (*Prices)[static_cast<std::size_t>(slot)].Date != 0; --slot)
    ++BarCount;
  if (BarCount == 0) return result;

  try {
    DrawAll();
  } catch (const std::exception& e) {
    ErrorMessage = e.what();
    if (ErrorMessage.empty()) ErrorMessage = "Error";
    if (ErrorSink) ErrorSink->ShowMessage(ErrorMessage);
  }
  Osc.reset();
  Texts.clear();
  ResetMapping();
  if (Canvas) {
    Canvas->SetClipRect(kept_clip_);
    Canvas->SetAntialiasing(kept_antialiasing_);
  }
  Canvas = nullptr;
  result.Layout = {BarSpacing, VisibleBars, ScaleX, DateLabelY, PriceChartType};
  result.Bitmap = std::move(Bitmap);
  result.ErrorMessage = ErrorMessage;
  return result;
}

void TBmpChartObj::DrawAll() {
  Texts.clear();
  LastDate = (*Prices)[511].Date;
  TOscObj& price_rec = (*PlotList)[0];
  if (Printing) {
    if (!RefCanvas) return;
    RefWidth = RefCanvas->Width();
    RefHeight = RefCanvas->Height();
    BackColor = kWhite;
    Canvas = RefCanvas;
  } else {
    if (!MakeBitmap) return;
    Bitmap = MakeBitmap(Width, Height);
    RefWidth = ScreenWidth;
    RefHeight = ScreenHeight;
    BackColor = static_cast<Colour>(price_rec.ChartColors[0]) & 0xFFFFFF;
    Canvas = Bitmap.get();
  }
  if (Modern() && !Printing) BackColor = kModernBackground;
  kept_clip_ = Canvas->ClipRect();
  kept_antialiasing_ = Canvas->Antialiasing();
  Canvas->SetClipRect(std::nullopt);
  Canvas->SetAntialiasing(Modern());
  ResetMapping();
  SetupFonts();
  ClearBackground();
  LoadPlotRec(price_rec);
  if (Modern()) DrawPaneSeparators();
  if (VisibleBars == 0) DefaultVisibleBars();
  // More than 512 visible bars would start before slot 1; hold the first slot there.
  if (VisibleBars > 512) VisibleBars = 512;
  DrawDateLabels();
  for (std::size_t k = 0; k < PlotList->Count(); ++k) {
    TOscObj& rec = (*PlotList)[k];
    LoadPlotRec(rec);
    Shortfall = 0;
    if (PlotId == 0) {
      DrawPricePlot();
    } else {
      CalcOscPlot(rec);
      // Values beyond the pane's range (a band wider than the prices) stay within the pane
      // instead of running into the panes below.
      Canvas->SetClipRect(PaneClip());
      DrawOscPlot();
      Canvas->SetClipRect(std::nullopt);
      Osc.reset();
    }
  }
  if (!Texts.empty()) DrawQueuedTexts();
}

TBmpChartObj::ScratchView TBmpChartObj::ScratchForTests() const {
  return {Width,      Height,   FontSize, CharWidth, TickLen,  PenWidth,
          DateLabelX, PriceMin, PriceMax, ScaleMin,  ScaleMax, GridStep};
}

void TBmpChartObj::ClearBackground() {
  Canvas->SetBrushColour(BackColor);
  Canvas->SetPenColour(BackColor);
  Canvas->SetPenWidth(1);
  Canvas->SetPenMode(PenMode::Copy);
  Canvas->SetBrushStyle(Printing ? BrushStyle::Clear : BrushStyle::Solid);
  Canvas->Rectangle(0, Height, Width, 0);
}

void TBmpChartObj::LoadPlotRec(TOscObj& rec) {
  PlotId = rec.Kind;
  Shortfall = 0;
  if (rec.Kind == 0) {
    DataFormat = rec.Format;
    Interval = rec.Interval;
    PlotStyle = rec.Style;
    PriceChartType = rec.Style;
    PaneCode = rec.Pane;
    PenWidth = Zoom == 1 ? 1 : 2;
    if (Printing) {
      PenWidth = (RefWidth / 1592) * PenWidth;
      if (PenWidth == 0) PenWidth = 1;
    }
    switch (PlotStyle) {
      case 0:
      case 1:
        BarSpacing = Zoom * 2;
        break;
      case 2:
        BarSpacing = Zoom * 3;
        break;
      case 3:
      case 4:
        BarSpacing = Zoom * 5;
        break;
      default:
        break;
    }
    // On paper the spacing grows in the ratio of page width to screen width; a page narrower
    // than the screen keeps the screen spacing.
    std::int32_t factor = ScreenWidth > 0 ? RefWidth / ScreenWidth : 1;
    if (factor < 1) factor = 1;
    BarSpacing = factor * BarSpacing;
    if (BarSpacing < 1) BarSpacing = 1;
    if (!Printing) {
      BarColor = static_cast<Colour>(rec.ChartColors[1]) & 0xFFFFFF;
      TextColor = static_cast<Colour>(rec.ChartColors[3]) & 0xFFFFFF;
      if (Modern()) {
        BarColor = ReadableOnLight(BarColor);
        TextColor = ReadableOnLight(TextColor);
      }
    } else {
      BarColor = kBlack;
      TextColor = kBlack;
    }
  } else {
    PlotStyle = rec.Style;
    PaneCode = rec.Pane;
    LineCount = rec.NumLines;
    ScaleMode = rec.DrawOption;
    LevelCount = rec.NumLevels;
    for (int i = 0; i < 4; ++i) Levels[static_cast<std::size_t>(i)] = rec.GetLevel(i);
    for (int i = 0; i < 3; ++i)
      LineColors[static_cast<std::size_t>(i)] =
          static_cast<Colour>(rec.LineColors[static_cast<std::size_t>(i)]) & 0xFFFFFF;
    LineColors[3] = static_cast<Colour>(rec.BandColor) & 0xFFFFFF;
    if (Modern() && !Printing)
      for (Colour& c : LineColors) c = LineOnLight(c);
  }
}

void TBmpChartObj::SetupFonts() {
  const int dpi = Canvas->LogicalDpi() > 0 ? Canvas->LogicalDpi() : 96;
  IDrawSurface* measure = Canvas;
  if (Printing) {
    FontSize = 8;
    text_font_ = FontSpec{"Arial", PointsToPixels(8, dpi)};
  } else if (Height < static_cast<std::int32_t>(std::trunc(0.4L * ScreenHeight))) {
    FontSize = 7;
    text_font_ = FontSpec{"Small Fonts", PointsToPixels(7, dpi)};
  } else {
    FontSize = 8;
    const int ref_dpi = RefCanvas && RefCanvas->LogicalDpi() > 0 ? RefCanvas->LogicalDpi() : dpi;
    text_font_ = FontSpec{RefFontFace, PointsToPixels(8, ref_dpi)};
    if (RefCanvas) {
      RefCanvas->SetFont(text_font_);
      measure = RefCanvas;
    }
  }
  // Smaller glyphs cannot be read (a surface of low resolution).
  text_font_.PixelHeight = std::max(text_font_.PixelHeight, kMinChartTextPixels);
  Canvas->SetFont(text_font_);
  const FontSpec kept = measure->Font();
  measure->SetFont(text_font_);
  HalfText = static_cast<std::int32_t>(measure->MeasureText("Wg").Height / 2);
  CharWidth = measure->MeasureText("W").Width;
  measure->SetFont(kept);
  ScaleX = Width - 5 * CharWidth;
  TickLen = CharWidth / 2;
}

void TBmpChartObj::DefaultVisibleBars() {
  VisibleBars = tickwise::DefaultVisibleBars(Width, CharWidth, LeftMargin, BarSpacing, BarCount);
  // A series of one or two bars leaves no room for a count: none rather than a negative one.
  if (VisibleBars < 0) VisibleBars = 0;
}

void TBmpChartObj::DrawDateLabels() {
  ResetMapping();
  Canvas->SetFontColour(TextColor);
  Canvas->SetBrushStyle(BrushStyle::Solid);
  DateLabelY = Height - 2 * HalfText;
  std::int32_t x = LeftMargin;
  std::size_t k = 0;
  // Labels that touch read as one word ("20132014"): a label needs a space's width of room
  // after the one before, or it is left out (its grid line stays).
  const int gap = std::max(1, Canvas->MeasureText(" ").Width);
  bool any_drawn = false;
  std::int64_t free_from = 0;
  for (std::int32_t i = FirstSlot(); i <= 510; ++i) {
    if (i < 0) {
      x += BarSpacing;
      continue;
    }
    const CivilDate d1 = DecodeDate(P(i).Date);
    const CivilDate d2 = DecodeDate(P(i + 1).Date);
    if (auto label = DateLabelText(Interval, d1.year, d1.month, d2.year, d2.month)) {
      const std::int64_t left = x + BarSpacing;
      if (!any_drawn || left >= free_from) {
        Canvas->TextOut(x + BarSpacing, DateLabelY, *label);
        free_from = left + Canvas->MeasureText(*label).Width + gap;
        any_drawn = true;
      }
      // Labels beyond the 49th are drawn but get no grid line.
      if (k < DateLabelX.size()) {
        const std::int32_t lx = x + BarSpacing;
        DateLabelX[k++] = static_cast<std::uint16_t>(lx < 0 ? 0 : (lx > 0xFFFF ? 0xFFFF : lx));
      }
    }
    x += BarSpacing;
  }
}

void TBmpChartObj::DrawDateGrid() {
  const long double step = static_cast<long double>(GridStep) / 2;
  if (!(step > 0)) return;
  // A grid of sane size only: CalcGrid keeps the range within a few dozen steps.
  if ((static_cast<long double>(ScaleMax) - ScaleMin) / step > 10000) return;
  const int width = Canvas->PenWidth();
  Canvas->SetPenColour(TextColor);
  if (Printing) Canvas->SetPenWidth(PenWidth);
  for (std::uint16_t x : DateLabelX) {
    if (x == 0) continue;
    int dots = 0;  // a step lost in the precision of huge values must not loop for ever
    for (Real48 v = ScaleMin; v <= ScaleMax && dots < 20000; v = v + step, ++dots) {
      const std::int64_t y = LyTrunc(v);
      if (Printing)
        MappedLine(x, static_cast<long double>(y), x, static_cast<long double>(y + 1));
      else
        Canvas->SetPixel(x, Dy(static_cast<long double>(y)), TextColor);
    }
  }
  Canvas->SetPenWidth(width);
}

void TBmpChartObj::MapPane() {
  UnitsPerValue = static_cast<long double>(RefHeight) / (ScaleMax - ScaleMin);
  const std::int32_t shared = Height - 3 * HalfText;
  mapping_ =
      PaneMapping(PaneBoundsOf(PaneCode, shared), HalfText, ScaleMin, ScaleMax, UnitsPerValue);
}

void TBmpChartObj::WidenFlatRange(bool has_grid, long double smallest_shown_step) {
  // A range of one value would make the mapping divide by zero: widen it symmetrically, so
  // that the flat line runs through the middle of the pane. A step finer than the labels show
  // would label the three grid values alike ("10.000" three times).
  if (ScaleMax != ScaleMin) return;
  const long double v = ScaleMin;
  long double step = 1;
  if (has_grid && GridStep > 0 && v != 0) {
    step = std::max<long double>(GridStep, smallest_shown_step);
  } else if (v != 0) {
    step = std::pow(10.0L, std::floor(std::log10(std::fabs(v))));
  }
  if (has_grid) GridStep = step;
  ScaleMin = v - step;
  ScaleMax = v + step;
}

void TBmpChartObj::QueueText(std::string text, int device_x, int device_y, std::uint8_t brush_style,
                             Colour brush_colour, Colour font_colour) {
  TTxtRec rec;
  rec.X = device_x;
  rec.Y = device_y;
  rec.FontColor = font_colour;
  rec.BrushColor = brush_colour;
  rec.BrushStyle = brush_style;
  rec.Text = std::move(text);
  Texts.push_back(std::move(rec));
}

void TBmpChartObj::DrawQueuedTexts() {
  ResetMapping();
  for (const TTxtRec& rec : Texts) {
    Canvas->SetFontColour(rec.FontColor);
    Canvas->SetBrushColour(rec.BrushColor);
    Canvas->SetBrushStyle(rec.BrushStyle == 0 ? BrushStyle::Solid : BrushStyle::Clear);
    Canvas->TextOut(rec.X, rec.Y, rec.Text);
  }
}

int TBmpChartObj::MeasureCaptionWidth(const std::string& text) {
  // Measured as drawn: the queued texts are drawn on the canvas in the text font.
  const FontSpec kept = Canvas->Font();
  Canvas->SetFont(text_font_);
  const int width = Canvas->MeasureText(text).Width;
  Canvas->SetFont(kept);
  return width;
}

TBmpChartObj::ScaleState TBmpChartObj::BeginScale() {
  const ScaleState kept{Canvas->BrushStyleOf(), Canvas->PenWidth()};
  Canvas->SetBrushStyle(BrushStyle::Clear);
  Canvas->SetPenWidth(Printing ? PenWidth : 1);
  Canvas->SetPenColour(TextColor);
  Canvas->SetFontColour(TextColor);
  return kept;
}

void TBmpChartObj::EndScale(ScaleState kept) {
  Canvas->SetBrushStyle(kept.Brush);
  Canvas->SetPenWidth(kept.Width);
}

PixelRect TBmpChartObj::PaneClip() const {
  const PaneBounds pane = PaneBoundsOf(PaneCode, Height - 3 * HalfText);
  return PixelRect{0, pane.Top, Width, pane.Top + pane.Height + 1};
}

void TBmpChartObj::DrawPaneSeparators() {
  // Drawn before the panes, so that bars at the lowest value of a pane keep their pixels.
  std::array<bool, 9> in_use{};
  for (std::size_t k = 0; k < PlotList->Count(); ++k) {
    const std::uint8_t code = (*PlotList)[k].Pane;
    if (code < in_use.size()) in_use[code] = true;
  }
  const std::int32_t shared = Height - 3 * HalfText;
  Canvas->SetPenColour(kModernSeparator);
  Canvas->SetPenWidth(1);
  for (std::uint8_t code = 0; code < in_use.size(); ++code) {
    const std::int32_t top = PaneBoundsOf(code, shared).Top;
    if (in_use[code] && top > 0) Canvas->Line(0, top, Width, top);
  }
}

void TBmpChartObj::MappedLine(int x1, long double ly1, int x2, long double ly2) {
  Canvas->Line(x1, Dy(ly1), x2, Dy(ly2));
}

}  // namespace tickwise
