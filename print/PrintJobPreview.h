#pragma once

// The preview's hold on the jobs made while it runs.

namespace qor::detail {

// While one lives on a thread, the jobs made on that thread print for the preview: one copy,
// nothing written to their destination.
class PreviewScope {
 public:
  PreviewScope();
  ~PreviewScope();
  PreviewScope(const PreviewScope&) = delete;
  PreviewScope& operator=(const PreviewScope&) = delete;

 private:
  bool previous_;
};

}  // namespace qor::detail
