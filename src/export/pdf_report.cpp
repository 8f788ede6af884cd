#include "export/pdf_report.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <vector>

#include "export/ascii_text.h"
#include "export/quiet_fp.h"

namespace df {
namespace {

constexpr double kPoint = 72.0;
constexpr double kSheetWidth = (14.0 + 7.0 / 8.0) * kPoint;
constexpr double kSheetHeight = 11.0 * kPoint;
constexpr double kPitch = kPoint / 10.0;       // 10 characters to the inch
constexpr double kLineHeight = kPoint / 6.0;   // 6 lines to the inch
constexpr double kLeft = (kSheetWidth - kSheetColumns * kPitch) / 2.0;
constexpr double kBaselineLift = 3.0;  // the baseline above the foot of the line

// The font size at which one character is one column wide.
double column_font_size(cairo_t* cr) {
  cairo_set_font_size(cr, 12.0);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  return m.x_advance > 0.0 ? 12.0 * kPitch / m.x_advance : 12.0;
}

}  // namespace

PdfReport::PdfReport(const std::string& path) {
  QuietFp quiet;
  surface_ = cairo_pdf_surface_create(path.c_str(), kSheetWidth, kSheetHeight);
  cr_ = cairo_create(surface_);
  cairo_select_font_face(cr_, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, column_font_size(cr_));
  cairo_set_source_rgb(cr_, 0.0, 0.0, 0.0);
}

PdfReport::~PdfReport() {
  finish();
  QuietFp quiet;
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

bool PdfReport::ok() const {
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
         cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

void PdfReport::put_record(std::string_view record) {
  if (report_) report_->put_record(record);
  const Placement p = paper_.place(record);
  QuietFp quiet;
  while (sheet_ < p.sheet) {
    cairo_show_page(cr_);
    ++sheet_;
  }
  draw(p);
}

// Each character at its own column, so that the columns stay true whatever
// the font's own advance; blanks are left as paper.
void PdfReport::draw(const Placement& p) {
  const std::string text = printable_ascii(p.text);
  if (text.find_first_not_of(' ') == std::string::npos) return;
  const double y = p.line * kLineHeight - kBaselineLift;
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
  if (cairo_scaled_font_text_to_glyphs(font, kLeft, y, text.data(), static_cast<int>(text.size()),
                                       &glyphs, &count, nullptr, nullptr, nullptr) !=
      CAIRO_STATUS_SUCCESS)
    return;
  std::vector<cairo_glyph_t> shown;
  for (int k = 0; k < count && k < static_cast<int>(text.size()); ++k) {
    if (text[k] == ' ') continue;
    cairo_glyph_t g = glyphs[k];
    g.x = kLeft + k * kPitch;
    g.y = y;
    shown.push_back(g);
  }
  cairo_glyph_free(glyphs);
  cairo_show_glyphs(cr_, shown.data(), static_cast<int>(shown.size()));
}

bool PdfReport::finish() {
  if (finished_) return ok();
  finished_ = true;
  QuietFp quiet;
  cairo_show_page(cr_);
  cairo_surface_finish(surface_);
  return ok();
}

}  // namespace df
