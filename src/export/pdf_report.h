// The report as a PDF of line-printer sheets, drawn with cairo in a
// monospaced font from fontconfig: 132 columns and 66 lines a sheet, inside a
// margin that a printer does not clip.  On fanfold (14 7/8 by 11 inches) the
// columns are the printer's 10 to the inch and the lines a little closer than
// its 6 to the inch; on A4 and Letter, landscape, both are closer still and
// the font is set smaller to fit.  It sits between the writer and the
// report: every record goes on to the report unchanged, and onto the sheet
// where a printer would put it, but for two things a printer cannot help: a
// sheet on which nothing is printed is left out, and the hydrograph plot,
// longer than a sheet, is laid out on sheets of its own (PlotSheets).
#pragma once

#include <string>

#include "export/drawing_api.h"
#include "export/plot_sheets.h"
#include "export/printer_paper.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace df {

class PdfReport final : public DrawnReport {
 public:
  PdfReport(ByteOutput& out, const Paper& paper);
  ~PdfReport() override;
  PdfReport(const PdfReport&) = delete;
  PdfReport& operator=(const PdfReport&) = delete;

  bool ok() const override;
  // The report that every record goes on to.
  void pass_to(Unit& report) override { report_ = &report; }
  void put_record(std::string_view record) override;
  bool finish() override;

 private:
  void place(std::string_view record);
  void draw(const Placement& p);

  // Where the glyphs go: column k (from 0) of line n (from 1) at
  // (left_ + k x pitch_, first_baseline_ + (n - 1) x line_).
  double left_ = 0.0;
  double pitch_ = 0.0;
  double first_baseline_ = 0.0;
  double line_ = 0.0;

  Unit* report_ = nullptr;
  PlotSheets plots_;
  PrinterPaper paper_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int sheet_ = 1;  // the sheet being drawn
  bool drawn_ = false;  // whether anything is printed on it
  int pages_ = 0;       // the pages of the PDF so far
  bool finished_ = false;
};

}  // namespace df
