#pragma once

/// @file
/// The old spellings, for programs written before the library kept its names apart: brings the
/// platform names the library's units are written against (TForm, TDataSet, TTable, TFont,
/// Printer(), Session(), Screen(), ...) and the library's own additions (QorPrinters(),
/// TQorProgressWindow, AnsiText, ...) from namespace qor into the global namespace, as using-
/// declarations. Opt-in: include it only where such code needs it, after the library's other
/// headers or instead of them; a program with names of its own such as Printer() or TRect does
/// without it and writes qor:: where it meets the library's.
///
/// It declares what the installed parts and the program's include path offer: the print setup
/// dialog's, the forms' and the data library's names only when Qt Widgets is on the include path.

/// @namespace qor
/// Every name of the library beyond its classic interface (the engine, its settings, the print
/// setup dialog, the data library and the texts, which keep their global names): the platform
/// layer they are written against, the library's additions and the new API.

#include "../platform/printer/Font.h"
#include "../platform/printer/Printer.h"
#include "../platform/system/CodePage.h"
#include "../platform/system/EInOutError.h"
#include "../platform/system/Finalization.h"
#include "../print/QorPrint.h"
#include "../texts/QorTranslations.h"

// The engine and its platform.
using qor::AnsiFromUnicode;
using qor::AnsiFromUtf8;
using qor::AnsiText;
using qor::CharToOemA;
using qor::CharToOemBuffA;
using qor::DefaultFileName;
using qor::EInOutError;
using qor::EPrintCancelled;
using qor::FinalizeUnits;
using qor::fsBold;
using qor::fsItalic;
using qor::fsStrikeOut;
using qor::fsUnderline;
using qor::InstallQorTranslations;
using qor::LostCharacters;
using qor::NoRoomForText;
using qor::Printer;
using qor::QorPrinters;
using qor::SelectPrinter;
using qor::SetOnJobEnd;
using qor::SetQorPrinter;
using qor::StrToIntDef;
using qor::SysErrorMessage;
using qor::TCanvas;
using qor::TFont;
using qor::TFontStyle;
using qor::TFontStyles;
using qor::TPrintContext;
using qor::TPrinter;
using qor::TPrinterOrientation;
using qor::TQorJobEnd;
using qor::TQorPrinterEntry;
using qor::TQorProgress;
using qor::TRect;
using qor::TTextMetric;
using qor::UnicodeFromAnsi;
using qor::Utf8FromAnsi;

#if __has_include(<QWidget>) && __has_include("../dialogs/DiPrint.h")
#include "../dialogs/DiPrint.h"
#include "../dialogs/QorPreview.h"
#include "../dialogs/QorProgress.h"

// The print setup dialog's additions and the forms it is built of.
using qor::QorPreview;
using qor::TQorProgressWindow;
using qor::TRadioGroup;
using qor::TSpinButton;
using qor::TSpinEdit;
#endif

#if __has_include(<QWidget>) && __has_include("../data/QorDB.h")
#include "../data/QorDB.h"
#include "../platform/db/DBError.h"
#include "../platform/db/Query.h"
#include "../platform/db/Session.h"
#include "../platform/db/Table.h"
#include "../platform/forms/Application.h"
#include "../platform/forms/DBGrid.h"
#include "../platform/forms/DBNavigator.h"

// The forms, the data-aware controls and the datasets the data library works on.
using qor::Application;
using qor::EDatabaseError;
using qor::GetOrdProp;
using qor::GetPropInfo;
using qor::mrCancel;
using qor::mrNone;
using qor::mrOk;
using qor::rmCenter;
using qor::rmExact;
using qor::Screen;
using qor::Session;
using qor::ShowMessage;
using qor::TApplication;
using qor::TBookmark;
using qor::TComponent;
using qor::TDatabase;
using qor::TDataModule;
using qor::TDataSet;
using qor::TDataSetState;
using qor::TDataSource;
using qor::TDBGrid;
using qor::TDBNavigator;
using qor::TensDigit;
using qor::TField;
using qor::TForm;
using qor::TIntegerField;
using qor::TModalResult;
using qor::TNotifyEvent;
using qor::TQtApplication;
using qor::TQuery;
using qor::TScreen;
using qor::TSession;
using qor::TSmallintField;
using qor::TStringField;
using qor::TTable;
#endif
