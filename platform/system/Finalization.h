#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace qor {

/// @file
/// The end of the program's objects. Program-wide objects are made on first use and freed at the
/// end in one fixed order. Each unit registers its finalizer when it first creates an object;
/// FinalizeUnits runs them by stage, and within a stage in the reverse order of registration. It
/// runs once: explicitly, or else as the Qt application object is destroyed, or else (a program
/// without one) when the process exits.

/// When a finalizer runs: lower stages first.
enum class TFinalizationStage {
  Forms = 10,     ///< the application's forms and data modules
  Dialogs = 20,   ///< the library's dialogs
  Print = 30,     ///< the print engine, then the print settings
  Data = 40,      ///< the data-aware application object
  Platform = 50,  ///< printer, spooler, session, screen and application objects
};

/// Registers a finalizer to run at that stage.
void AddFinalizer(TFinalizationStage stage, std::function<void()> finalizer);
/// Runs every finalizer, once; later calls do nothing. A program that ends its document or
/// frees its objects before its Qt application object goes calls it there.
void FinalizeUnits();
/// True once FinalizeUnits has run.
bool UnitsFinalized();

/// Accessors of program-wide objects call this before creating their object: after
/// finalization it throws std::logic_error instead of letting an object come back to life.
void CheckNotFinalized(const char* objectName);

/// A program-wide object made on first use and freed by the finalization at its stage; Set
/// installs another one (a test double, say) and answers the previous. Keep the holder itself
/// for the whole process (allocate it once and never free it), so that the finalization, which
/// may run as the process exits, always finds it.
template <class T>
class TProgramObject {
 public:
  /// A holder of the object called name (in errors), freed at stage, made by make.
  TProgramObject(const char* name, TFinalizationStage stage,
                 std::function<std::unique_ptr<T>()> make)
      : name_(name), stage_(stage), make_(std::move(make)) {}

  /// The object, made on first use. Raises std::logic_error after the finalization.
  T& Get() {
    if (!object_) {
      CheckNotFinalized(name_);
      Register();
      object_ = make_();
    }
    return *object_;
  }
  /// Installs object in place of the current one; answers the previous (none if never made).
  std::unique_ptr<T> Set(std::unique_ptr<T> object) {
    Register();
    std::swap(object_, object);
    return object;
  }

  /// @cond INTERNAL
 private:
  void Register() {
    if (registered_) return;
    registered_ = true;
    AddFinalizer(stage_, [this] { object_.reset(); });
  }

  const char* name_;
  TFinalizationStage stage_;
  std::function<std::unique_ptr<T>()> make_;
  std::unique_ptr<T> object_;
  bool registered_ = false;
  /// @endcond
};

}  // namespace qor
