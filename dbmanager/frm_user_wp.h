// The dialog frmUserWP of the database manager: lists the other user waypoint files (*.udb) of the
// database folder and appends the waypoints of the chosen one to the user waypoint database
// database\userwp.udb. Opened modally by frmMain's cmdUserWP.
//
// The database is replaced in one step (written whole, then renamed over the old one), so a
// failure leaves the old file; a database with a damaged header is copied aside before a merge
// rewrites it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;

namespace gui {
class ListBox;
}

namespace dbm {

constexpr std::string_view kUserDbHeader = "NVXUSERDB";
constexpr size_t kUserWaypointRecordSize = 62;

// The records of a user waypoint file (whole 62-byte records, header removed) that hold a
// waypoint: those whose Ident does not begin with character code 0, in file order. An incomplete
// record at the end of the file is not a waypoint. Requires bytes to start with the header.
std::vector<std::string> UserWaypointRecords(std::string_view bytes);

// True when a file name is never offered for a merge: the database itself and the temporary file
// of its saves (any case).
bool IsReservedUserWaypointFile(std::string_view fileName);

} // namespace dbm

class frmUserWP : public QDialog {
  public:
    explicit frmUserWP(QWidget* parent = nullptr);
    ~frmUserWP() override;

    gui::ListBox* lstUserFile = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblMessage = nullptr;

    // Records of the database as read when the dialog opened, and again when a merge starts.
    std::vector<std::string> ExistingWaypoints;
    int32_t ExistingLast = -1;
    int16_t SelectedFileIndex = -1;

    void Form_Load();
    void LoadUserWaypointDb();
    void ListMergeableFiles();
    void lstUserFile_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Form_Load, then the modal loop.
    int ShowModal();

  private:
    // The database exists but its first nine bytes are not the header: a merge keeps it aside first.
    bool dbDamaged_ = false;
    // The database exists but cannot be read: a merge would lose it, so none is allowed.
    bool dbUnreadable_ = false;
    void ReadDatabase(bool reportDamage);
};
