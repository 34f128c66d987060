/*
 * Makes the one screen and the one application object on first use, once the Qt application object
 * exists, and registers finalizers that free the adopted forms and data modules first and the two
 * objects later. TScreen filters every event of the program to track the active top-level form,
 * and keeps lists of forms and data modules. TApplication owns what CreateForm and
 * CreateDataModule make, runs the message loop and ends it when the main form closes. Exceptions
 * that leave a handler or Qt's event delivery end up in HandleException, which shows OnException
 * or a message box; ShowMessage's box can be replaced by a handler.
 */
#include "platform/forms/Application.h"

#include <QEvent>
#include <QFont>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/forms/Activation.h"
#include "platform/system/CodePage.h"
#include "platform/system/Finalization.h"

namespace qor {

namespace {

TApplication* gApplication = nullptr;
TScreen* gScreen = nullptr;

// Both objects are made together and only once; forms are freed at the Forms stage, before the
// Platform stage deletes the application and screen.
void MakePlatformObjects() {
  if (gApplication) return;
  CheckNotFinalized("Application");
  if (!QCoreApplication::instance())
    throw std::logic_error("The application object needs the Qt application object");
  gScreen = new TScreen;
  gApplication = new TApplication;
  AddFinalizer(TFinalizationStage::Forms, [] {
    if (gApplication) gApplication->FreeForms();
  });
  AddFinalizer(TFinalizationStage::Platform, [] {
    delete gApplication;
    gApplication = nullptr;
    delete gScreen;
    gScreen = nullptr;
  });
}

template <class T>
void Erase(std::vector<T*>& items, T* item) {
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

TApplication& Application() {
  MakePlatformObjects();
  return *gApplication;
}

TScreen& Screen() {
  MakePlatformObjects();
  return *gScreen;
}

TScreen* ScreenIfAny() {
  // Without a Qt object, or after finalization, this answers none instead of making the objects
  // again.
  if (!gScreen && QCoreApplication::instance() && !UnitsFinalized()) MakePlatformObjects();
  return gScreen;
}

TApplication* ApplicationIfAny() {
  // Called for its side effect: the screen and the application are made together, so this also
  // makes the application.
  ScreenIfAny();
  return gApplication;
}

// The screen.

TScreen::TScreen() {
  qApp->installEventFilter(this);
}

TScreen::~TScreen() {
  if (qApp) qApp->removeEventFilter(this);
}

// An index outside the list answers null: with two modules, index 2 or -1 gives none.
TDataModule* TScreen::DataModules(int index) const {
  return index >= 0 && index < DataModuleCount() ? dataModules_[static_cast<std::size_t>(index)]
                                                 : nullptr;
}

TForm* TScreen::Forms(int index) const {
  return index >= 0 && index < FormCount() ? forms_[static_cast<std::size_t>(index)] : nullptr;
}

void TScreen::AddForm(TForm* form) {
  forms_.push_back(form);
}

void TScreen::RemoveForm(TForm* form) {
  Erase(forms_, form);
  // Clears the active form without raising OnActiveFormChange.
  if (activeForm_.data() == static_cast<QObject*>(form)) activeForm_ = nullptr;
}

void TScreen::AddDataModule(TDataModule* module) {
  dataModules_.push_back(module);
}
void TScreen::RemoveDataModule(TDataModule* module) {
  Erase(dataModules_, module);
}

bool TScreen::eventFilter(QObject* watched, QEvent* event) {
  // Only top-level windows count; activating one that is not a TForm sets the active form to none.
  if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow())
    SetActiveForm(qobject_cast<TForm*>(watched));
  return false;
}

void TScreen::SetActiveForm(TForm* form) {
  // Compared as QObject, so the same window activated twice raises no second change event.
  if (activeForm_.data() == static_cast<QObject*>(form)) return;
  activeForm_ = form;
  CallHandler([this] { OnActiveFormChange(this); });
}

// The application.

TApplication::TApplication() = default;

TApplication::~TApplication() {
  FreeForms();
}

void TApplication::AdoptForm(TForm* form) {
  owned_.emplace_back(form);
  // Only the first adopted form becomes the main form and gets the filter that ends the loop on
  // its close.
  if (!mainForm_) {
    mainForm_ = form;
    form->installEventFilter(this);
  }
}

void TApplication::AdoptDataModule(TDataModule* module) {
  owned_.emplace_back(module);
}

void TApplication::Run() {
  // Without a main form the message loop is never entered.
  if (!mainForm_) return;
  if (TForm* form = MainForm()) {
    form->show();
    GiveKeysTo(form);
  }
  QApplication::exec();
}

void TApplication::Terminate() {
  QCoreApplication::quit();
}

void TApplication::FreeForms() {
  // Last made first, so the main form, made first, goes last.
  while (!owned_.empty()) {
    // The QPointer is null for an object already deleted elsewhere, and deleting null does
    // nothing.
    QPointer<QObject> last = owned_.back();
    owned_.pop_back();
    delete last.data();
  }
}

void TApplication::ShowException(const std::exception& error) {
  // A set OnException replaces the message box entirely.
  if (OnException) return OnException(error);
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                  UnicodeFromAnsi(error.what()), QMessageBox::Ok, QApplication::activeWindow());
  ExecModal(box);
}

void TApplication::HandleException() {
  try {
    // Rethrows the current exception, so this must run inside a catch block.
    throw;
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
}

// The main form's closing ends the message loop.
bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  // The quit is posted through a zero timer, so it runs after this close event is delivered;
  // returning false lets the form handle the close itself.
  if (watched == mainForm_.data() && event->type() == QEvent::Close)
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  return false;
}

void ShowHandlerException() noexcept {
  try {
    TApplication* application = ApplicationIfAny();
    // With no application object the exception is rethrown into the catches below.
    if (application) return application->HandleException();
    throw;
  } catch (const std::exception& error) {
    // No application object (after finalization): the error still is not lost.
    std::fprintf(stderr, "%s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown error\n");
  }
}

// The Qt application object.

TQtApplication::TQtApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The forms name the desktop fonts they were designed with; these are their closest metric
  // twins on this system.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

bool TQtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // The event counts as not handled and delivery goes on, in any nested modal loop as well.
    if (TApplication* application = ApplicationIfAny()) application->HandleException();
    return false;
  }
}

namespace {
TMessageHandler& MessageHandler() {
  // A function-local static is made on first use, whatever the order of static initialization.
  static TMessageHandler handler;
  return handler;
}
}  // namespace

TMessageHandler SetShowMessageHandler(TMessageHandler handler) {
  return std::exchange(MessageHandler(), std::move(handler));
}

void ShowMessage(const std::string& message) {
  if (MessageHandler()) return MessageHandler()(message);
  QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                  UnicodeFromAnsi(message), QMessageBox::Ok, QApplication::activeWindow());
  ExecModal(box);
}

}  // namespace qor
