// The grid report over a table: every record as one line of fixed-width columns under a header
// and a line of dashes, until the records or the requested pages run out. The table is made in
// the folder given on the command line; the report goes to report.txt there (file mode).
#include <qorprint/platform/db/Table.h>
#include <qorprint/print/QorPrint.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace qor;

namespace {

struct TColumn {
  const char* field;
  int width;
  int alignment;
};

const std::vector<TColumn> kColumns = {
    {"Id", 5, taRight}, {"Name", 24, taLeft}, {"City", 14, taLeft}};

std::string ReportLine(TTable& table, bool header) {
  std::string line;
  for (const TColumn& c : kColumns) {
    if (!line.empty()) line += '|';
    line += header ? FitText(c.field, c.width, taCenter)
                   : FitText(table.FieldByName(c.field)->DisplayText(), c.width, c.alignment);
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  try {
    TTable table;
    table.DatabaseName = folder;  // a folder, or an alias of the session
    table.TableName = "Staff.DB";
    table.CreateTable({{"Id", TFieldType::ftInteger, 0},
                       {"Name", TFieldType::ftString, 40},
                       {"City", TFieldType::ftString, 20}});
    table.Open();
    const char* people[][2] = {
        {"Ann Berg", "Oslo"}, {"Carl Dahl", "Bergen"}, {"Eva Fisk", "Molde"}};
    int id = 0;
    for (const auto& person : people) {
      table.Append();
      table.FieldByName("Id")->SetAsInteger(++id);
      table.FieldByName("Name")->SetAsString(person[0]);
      table.FieldByName("City")->SetAsString(person[1]);
      table.Post();
    }

    TQorPrintSet& settings = PrintSet();
    settings.Mode = qmFile;
    settings.FileName = folder + "/report.txt";
    settings.SetTitleFor("Staff", &table);
    TQorPrinter& printer = QorPrinter();
    if (!printer.BeginDoc(&settings)) {
      std::fprintf(stderr, "Cannot print: %s\n", printer.LastError().c_str());
      return 1;
    }
    try {
      const std::string header = ReportLine(table, true);
      printer.Print(header);
      printer.Print(DashString(static_cast<int16_t>(header.size())));
      for (table.First(); !table.Eof() && printer.MorePages(); table.Next())
        printer.Print(ReportLine(table, false));
      printer.EndDoc();
    } catch (const EPrinterError&) {
      if (printer.Printing()) printer.Abort();
      throw;
    }
  } catch (const std::exception& error) {  // the table's errors and the printer's
    std::fprintf(stderr, "Report failed: %s\n", error.what());
    return 1;
  }
  std::printf("Wrote %s/report.txt\n", folder.c_str());
  return 0;
}
