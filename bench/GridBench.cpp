// A grid over FOLDER/People.DB: shown, then scrolled a page at a time from the first row to the
// last, painting each page, with the peak memory of the process.
//   GridBench FOLDER
#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "platform/db/Table.h"
#include "platform/forms/Application.h"
#include "platform/forms/DBGrid.h"

using namespace qor;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  TQtApplication application(argc, argv);
  TTable table;
  table.DatabaseName = argv[1];
  table.TableName = "People.DB";
  TDataSource source;
  source.SetDataSet(&table);
  TDBGrid grid;
  grid.SetDataSource(&source);
  grid.resize(800, 600);
  grid.show();
  const auto start = std::chrono::steady_clock::now();
  table.Open();
  QScrollBar* bar = grid.verticalScrollBar();
  long pages = 0;
  for (int at = 0;; at += bar->pageStep(), ++pages) {
    bar->setValue(at);
    grid.viewport()->repaint();
    QApplication::processEvents();
    if (at >= bar->maximum()) break;
  }
  std::printf("grid over %d rows, scrolled in %ld pages: %.2f s\n", grid.Model()->rowCount(),
              pages + 1, Seconds(start));
  std::printf("peak memory: %.1f MB\n", PeakRssKb() / 1024.0);
  return 0;
}
