#include "print/OpenDocuments.h"
#include "print/QorPrint.h"

using namespace qor;

TQorPrintSet::TQorPrintSet() {
  NumberFont.Name = "Arial";
  NumberFont.SetSize(10);
  TitleFont.Name = "Arial";
  TitleFont.SetSize(14);
  TitleFont.Style = fsBold | fsItalic;
  TextFont.Name = "Courier New";
  TextFont.SetSize(12);
}

// A document still open with these settings reads them to its end: it is ended while they exist.
TQorPrintSet::~TQorPrintSet() {
  EndDocumentsUsing(this);
}

void TQorPrintSet::SetTitleFor(const std::string& ATitle, TDataSet* ADataSet) {
  if (ADataSet == nullptr || (ADataSet != DataSet && !ATitle.empty())) Title = ATitle;
  DataSet = ADataSet;
}
