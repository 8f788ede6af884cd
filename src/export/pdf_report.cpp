#include "export/pdf_report.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "export/ascii_text.h"
#include "arith/kept_flags.h"

namespace df {
namespace {

constexpr double kPoint = 72.0;
constexpr double kPrinterPitch = kPoint / 10.0;  // 10 characters to the inch
constexpr double kPrinterLine = kPoint / 6.0;    // 6 lines to the inch
// Printers clip a few millimetres at the edges of a sheet; 12 mm leaves the
// 10 mm that a page of a study report keeps free, with the font's own room
// above and below its letters.
constexpr double kMargin = 12.0 * kPointsPerMm;

// The monospaced font at size 1: the width of a character and how far the
// printable characters reach above and below the baseline.
struct FontShape {
  double advance;
  double ascent;
  double descent;
};

FontShape font_shape(cairo_t* cr) {
  constexpr double kSize = 100.0;
  cairo_set_font_size(cr, kSize);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "M", &e);
  FontShape shape{e.x_advance / kSize, 0.0, 0.0};
  for (char c = '!'; c <= '~'; ++c) {
    const char text[2] = {c, '\0'};
    cairo_text_extents(cr, text, &e);
    shape.ascent = std::max(shape.ascent, -e.y_bearing / kSize);
    shape.descent = std::max(shape.descent, (e.y_bearing + e.height) / kSize);
  }
  if (!(shape.advance > 0.0)) shape.advance = 0.6;
  if (!(shape.ascent + shape.descent > 0.0)) shape = {shape.advance, 0.8, 0.2};
  return shape;
}

// cairo's stream of the PDF's bytes, into the program's output.
cairo_status_t write_pdf_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<ByteOutput*>(closure);
  return out->write(reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS
                                                                 : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

// The 132 columns and 66 lines fill what the margins leave, at most at the
// printer's own pitches, centred on the sheet.  The font is as large as both
// the column and the line allow: each character is centred in its column,
// and the tallest and the deepest characters of two lines never meet.
PdfReport::PdfReport(ByteOutput& out, const Paper& paper) {
  KeptFlags kept;
  surface_ = cairo_pdf_surface_create_for_stream(write_pdf_bytes, &out, paper.width, paper.height);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, "Design-flood report");
  cairo_pdf_surface_set_metadata(
      surface_, CAIRO_PDF_METADATA_SUBJECT,
      "Line-printer report of design floods: discharges in m\u00b3/s (CMS), areas in km\u00b2 "
      "(SQ.KM), rainfall in mm, times in hours");
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "designflood");
  cr_ = cairo_create(surface_);
  cairo_select_font_face(cr_, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const FontShape font = font_shape(cr_);
  pitch_ = std::min(kPrinterPitch, (paper.width - 2.0 * kMargin) / kSheetColumns);
  line_ = std::min(kPrinterLine, (paper.height - 2.0 * kMargin) / kSheetLines);
  const double size = std::min(pitch_ / font.advance, line_ / (font.ascent + font.descent));
  cairo_set_font_size(cr_, size);
  left_ = (paper.width - kSheetColumns * pitch_ + (pitch_ - font.advance * size)) / 2.0;
  const double top = (paper.height - kSheetLines * line_) / 2.0;
  first_baseline_ =
      top + (line_ - (font.ascent + font.descent) * size) / 2.0 + font.ascent * size;
  cairo_set_source_rgb(cr_, 0.0, 0.0, 0.0);
}

PdfReport::~PdfReport() {
  finish();
  KeptFlags kept;
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

bool PdfReport::ok() const {
  return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS &&
         cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

void PdfReport::put_record(std::string_view record) {
  if (report_) report_->put_record(record);
  for (const std::string& r : plots_.take(record)) place(r);
}

// A sheet becomes a page only when something is printed on it: the blank
// records before the report's first page eject leave no empty first page.
void PdfReport::place(std::string_view record) {
  const Placement p = paper_.place(record);
  KeptFlags kept;
  if (sheet_ < p.sheet && drawn_) {
    cairo_show_page(cr_);
    ++pages_;
    drawn_ = false;
  }
  sheet_ = p.sheet;
  draw(p);
}

// Each character at its own column, so that the columns stay true whatever
// the font's own advance; blanks are left as paper.
void PdfReport::draw(const Placement& p) {
  const std::string text = printable_ascii(p.text);
  if (text.find_first_not_of(' ') == std::string::npos) return;
  const double y = first_baseline_ + (p.line - 1) * line_;
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
  if (cairo_scaled_font_text_to_glyphs(font, left_, y, text.data(), static_cast<int>(text.size()),
                                       &glyphs, &count, nullptr, nullptr, nullptr) !=
      CAIRO_STATUS_SUCCESS)
    return;
  std::vector<cairo_glyph_t> shown;
  for (int k = 0; k < count && k < static_cast<int>(text.size()); ++k) {
    if (text[k] == ' ') continue;
    cairo_glyph_t g = glyphs[k];
    g.x = left_ + k * pitch_;
    g.y = y;
    shown.push_back(g);
  }
  cairo_glyph_free(glyphs);
  cairo_show_glyphs(cr_, shown.data(), static_cast<int>(shown.size()));
  drawn_ = true;
}

bool PdfReport::finish() {
  if (finished_) return ok();
  finished_ = true;
  for (const std::string& r : plots_.flush()) place(r);
  KeptFlags kept;
  // A report with nothing printed still gives a PDF of one blank sheet.
  if (drawn_ || pages_ == 0) cairo_show_page(cr_);
  cairo_surface_finish(surface_);
  return ok();
}

}  // namespace df
