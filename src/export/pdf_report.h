// The report as a PDF of line-printer sheets (14 7/8 by 11 inches, 132
// columns at 10 characters and 66 lines at 6 lines per inch), drawn with
// cairo in a monospaced font from fontconfig.  It sits between the writer and
// the report: every record goes on to the report unchanged, and onto the
// sheet where a printer would put it.
#pragma once

#include <string>

#include "export/drawing_api.h"
#include "export/printer_paper.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace df {

class PdfReport final : public DrawnReport {
 public:
  explicit PdfReport(const std::string& path);
  ~PdfReport() override;
  PdfReport(const PdfReport&) = delete;
  PdfReport& operator=(const PdfReport&) = delete;

  bool ok() const override;
  // The report that every record goes on to.
  void pass_to(Unit& report) override { report_ = &report; }
  void put_record(std::string_view record) override;
  bool finish() override;

 private:
  void draw(const Placement& p);

  Unit* report_ = nullptr;
  PrinterPaper paper_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int sheet_ = 1;  // the sheet being drawn
  bool finished_ = false;
};

}  // namespace df
