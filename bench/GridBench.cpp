// A grid over FOLDER/People.DB: opened and shown, the jumps a user makes (to the last row, the
// middle, back to the first, by the scroll bar and by the navigator's Last and First) each timed,
// then PAGES pages (all when not given) scrolled a page at a time from the first row, painting
// each page, with the peak memory of the process and the records read.
//   GridBench FOLDER [PAGES]
//   GridBench --server CONNECTION [PAGES]
// With --server, the table People of a PostgreSQL database (a libpq connection string).
#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "bench/BenchSupport.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/forms/Application.h"
#include "platform/forms/DBGrid.h"

namespace qor {
namespace {

void Paint(TDBGrid& grid) {
  grid.viewport()->repaint();
  QApplication::processEvents();
}

// A jump that the user makes and the grid painted where it lands.
void Jump(const char* what, TDBGrid& grid, const std::function<void()>& jump) {
  const auto start = std::chrono::steady_clock::now();
  jump();
  Paint(grid);
  std::printf("%-40s %8.3f s\n", what, Seconds(start));
}

}  // namespace
}  // namespace qor

using namespace qor;

int main(int argc, char** argv) {
  const bool server = argc >= 3 && !std::strcmp(argv[1], "--server");
  const int pagesArg = server ? 3 : 2;
  if (argc < 2 || argc > pagesArg + 1) {
    std::fprintf(stderr, "usage: %s FOLDER|--server CONNECTION [PAGES]\n", argv[0]);
    return 2;
  }
  TQtApplication application(argc, argv);
  TTable table;
  table.DatabaseName = argv[1];
  if (server) {
    Session().AddStandardAlias("GridBench server", argv[2], "POSTGRESQL");
    table.DatabaseName = "GridBench server";
  }
  table.TableName = "People.DB";
  TDataSource source;
  source.SetDataSet(&table);
  TDBGrid grid;
  grid.SetDataSource(&source);
  grid.resize(800, 600);
  grid.show();
  QScrollBar* bar = grid.verticalScrollBar();
  const long limit = argc > pagesArg ? std::atol(argv[pagesArg]) : -1;
  using qor::Jump;
  Jump("open and show", grid, [&] { table.Open(); });
  Jump("scroll bar to the end", grid, [&] { bar->setValue(bar->maximum()); });
  Jump("scroll bar to the middle", grid, [&] { bar->setValue(bar->maximum() / 2); });
  Jump("scroll bar to the start", grid, [&] { bar->setValue(0); });
  Jump("navigator's Last", grid, [&] { table.Last(); });
  Jump("navigator's First", grid, [&] { table.First(); });
  const auto scroll = std::chrono::steady_clock::now();
  long pages = 0;
  for (int at = 0;; at += bar->pageStep(), ++pages) {
    bar->setValue(at);
    qor::Paint(grid);
    if (at >= bar->maximum() || (limit >= 0 && pages + 1 >= limit)) break;
  }
  std::printf("grid over %d rows, scrolled in %ld pages: %.2f s\n", grid.Model()->rowCount(),
              pages + 1, Seconds(scroll));
  std::printf("peak memory: %.1f MB; records read: %llu\n", PeakRssKb() / 1024.0,
              static_cast<unsigned long long>(table.RowsRead()));
  return 0;
}
