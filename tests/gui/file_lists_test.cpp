/*
 * Fills the folder, file and drive list boxes from a scratch folder on disk, then checks what each
 * lists and when the folder list raises Change. Items copies a list's entries in display order, so
 * a whole list compares at once.
 */
#include "platform/gui/file_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace gui;

std::vector<std::string> Items(const ListBox& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
}

TEST(FileLists, FolderAndFileListsFollowTheirPath) {
    ScratchFolder folder;
    for (const char* f : {"b.pln", "A.PLN", "route.RTE", "x.sfp", "notes.txt", "sub/inner.pln"}) folder.Put(f, "x");
    folder.MakeFolder("Other");

    DirListBox dirs;
    int changes = 0;
    dirs.Change = [&] { ++changes; };
    // A trailing backslash is dropped from the stored Path, so setting the bare root next is the
    // same folder and raises no Change.
    dirs.SetPath(folder.Root() + "\\"); // as the program writes a folder
    EXPECT_EQ(dirs.Path(), folder.Root());
    EXPECT_EQ(Items(dirs), (std::vector<std::string>{"..", "Other", "sub"}));
    dirs.SetPath(folder.Root());
    EXPECT_EQ(changes, 1) << "the same folder raises nothing";
    try {
        dirs.SetPath(folder.Path("gone"));
        ADD_FAILURE() << "a missing folder is an error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrPathNotFound);
    }
    EXPECT_EQ(dirs.Path(), folder.Root()) << "and the list stays";
    dirs.SetListIndex(2);
    dirs.DblClick();
    EXPECT_EQ(dirs.Path(), folder.Path("sub"));
    EXPECT_EQ(changes, 2);

    FileListBox files;
    files.SetPath(folder.Root());
    // The patterns are split at semicolons and match regardless of letter case, only in this
    // folder. notes.txt and sub/inner.pln stay out, and *sfp matches x.sfp without a dot.
    files.SetPattern("*.pln;*.rte;*sfp");
    EXPECT_EQ(Items(files), (std::vector<std::string>{"A.PLN", "b.pln", "route.RTE", "x.sfp"}));
    EXPECT_EQ(files.FileName(), "");
    files.SetListIndex(1);
    EXPECT_EQ(files.FileName(), "b.pln");
    folder.Put("c.pln", "x");
    files.Refresh();
    EXPECT_EQ(files.ListCount(), 5);

    DriveListBox drives;
    drives.SetDrive(folder.Path("sub"));
    EXPECT_EQ(drives.Drive(), "/");
    EXPECT_EQ(drives.ListCount(), 1) << "one file tree, one drive";
}

} // namespace
