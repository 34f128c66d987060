/*
 * Tests TTextFile, which writes a file named by ANSI bytes and answers errno values instead of
 * throwing. A name ending in dots loses them, Write buffers so a failure may show only at Flush or
 * Close, Rewrite replaces what is there, and Discard removes only the file it created. Tests that
 * change the system code pages put the previous pair back at their end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/system/CodePage.h"
#include "platform/system/TextFile.h"
#include "support/TempDir.h"

using namespace qor;

TEST(TextFile, TrailingDotMeansNoExtension) {
  struct Case {
    std::string name, path;
  } cases[] = {{"Printer.", "Printer"},
               {"dir/Printer.", "dir/Printer"},
               {"report.txt", "report.txt"},
               {"a..", "a"},
               {".", "."},
               {"dir/..", "dir/.."},
               {"/tmp/x.", "/tmp/x"}};
  // Trailing dots are all stripped, as a.. becomes a, but a name that is only dots stays, so . and
  // .. keep naming folders.
  for (const Case& c : cases) EXPECT_EQ(TTextFile::PathFor(c.name), c.path) << c.name;
}

TEST(TextFile, ReportsIoResultsInsteadOfThrowing) {
  TempDir dir;
  TTextFile file;
  file.Assign(dir.File("missing/x.txt"));
  // A missing folder makes Rewrite answer ENOENT and leaves the file closed, so the Write after it
  // gets EBADF.
  EXPECT_EQ(file.Rewrite(), ENOENT);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Write("x"), EBADF);

  file.Assign(dir.Path());
  EXPECT_EQ(file.Rewrite(), EISDIR);

  // /dev/full opens but every write to it fails with ENOSPC; the failure appears at Flush, and
  // Close reports it again for the buffered y while still closing the file.
  file.Assign("/dev/full");
  ASSERT_EQ(file.Rewrite(), 0);
  EXPECT_EQ(file.Write("x"), 0);  // buffered
  EXPECT_EQ(file.Flush(), ENOSPC);
  EXPECT_EQ(file.Write("y"), 0);
  EXPECT_EQ(file.Close(), ENOSPC);
  EXPECT_FALSE(file.IsOpen());
}

TEST(TextFile, RewriteReplacesAnOlderFile) {
  TempDir dir;
  TTextFile file;
  file.Assign(dir.File("out."));
  ASSERT_EQ(file.Rewrite(), 0);
  // The second Rewrite truncates, so the 10000 bytes are gone; out. names the file out.
  file.Write(std::string(10000, 'a'));  // past the buffer: written at once
  ASSERT_EQ(file.Close(), 0);
  ASSERT_EQ(file.Rewrite(), 0);
  file.Write("new");
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadFileBytes(dir.File("out")), "new");
}

// Names are ANSI bytes of the user's code page; on disk they are the same letters in UTF-8, so
// two Cyrillic names stay two files.
TEST(TextFile, NamesReachTheDiskInUtf8) {
  const TCodePages previous = SystemCodePages();
  struct Case {
    TCodePages pages;
    std::string ansi, utf8;
  } cases[] = {
      {{1252, 850}, "r\xe9sum\xe9.txt", "r\xc3\xa9sum\xc3\xa9.txt"},
      {{1251, 866}, "\xce\xf2\xf7\xb8\xf2.", "\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82"},
      {{1251, 866}, "\xc8\xf2\xee\xe3\xe8.txt", "\xd0\x98\xd1\x82\xd0\xbe\xd0\xb3\xd0\xb8.txt"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SetSystemCodePages(c.pages);
    TTextFile file;
    file.Assign(dir.File(c.ansi));
    ASSERT_EQ(file.Rewrite(), 0) << c.utf8;
    file.Write(c.utf8);
    ASSERT_EQ(file.Close(), 0);
    // The file is found under its UTF-8 name, and the Cyrillic case's trailing dot is dropped.
    EXPECT_EQ(ReadFileBytes(dir.File(c.utf8)), c.utf8);
  }
  SetSystemCodePages(previous);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    ++files;
  EXPECT_EQ(files, 3u);
}

// Discard removes the file it wrote, and only that: a file put in its place since, another name
// of the same file (emptied instead) and a device stay.
TEST(TextFile, DiscardRemovesOnlyTheFileItWrote) {
  namespace fs = std::filesystem;
  TempDir dir;
  TTextFile file;
  file.Assign(dir.File("report.txt"));
  ASSERT_EQ(file.Rewrite(), 0);
  ASSERT_EQ(file.Write("partial"), 0);
  ASSERT_EQ(file.Flush(), 0);
  EXPECT_EQ(file.Discard(), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(fs::exists(dir.File("report.txt")));

  ASSERT_EQ(file.Rewrite(), 0);
  ASSERT_EQ(file.Write("partial"), 0);
  ASSERT_EQ(file.Flush(), 0);
  // With a second name on the file, Discard empties it rather than removing it, and both names see
  // zero bytes.
  fs::create_hard_link(dir.File("report.txt"), dir.File("link.txt"));
  EXPECT_EQ(file.Discard(), 0);
  EXPECT_EQ(fs::file_size(dir.File("report.txt")), 0u);
  EXPECT_EQ(fs::file_size(dir.File("link.txt")), 0u);
  fs::remove(dir.File("link.txt"));

  ASSERT_EQ(file.Rewrite(), 0);
  {
    std::FILE* other = std::fopen(dir.File("other.txt").c_str(), "w");
    ASSERT_NE(other, nullptr);
    std::fputs("the user's", other);
    std::fclose(other);
  }
  // report.txt is now another file; Discard leaves it with its ten bytes.
  fs::rename(dir.File("other.txt"), dir.File("report.txt"));
  EXPECT_EQ(file.Discard(), 0);
  EXPECT_EQ(fs::file_size(dir.File("report.txt")), 10u);

  file.Assign("/dev/null");
  ASSERT_EQ(file.Rewrite(), 0);
  EXPECT_EQ(file.Discard(), 0);
  EXPECT_TRUE(fs::exists("/dev/null"));
  // The previous Discard closed the file, so this one gets EBADF.
  EXPECT_EQ(file.Discard(), EBADF);
}
