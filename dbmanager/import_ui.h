// What the import run shows while it works: the status label, the progress panel, and the one
// point per file where the window may handle its pending events. The database manager's window
// implements it; nvx-import and the tests use their own. Every call may be a no-op.
#pragma once

#include <string_view>

namespace dbm {

class ImportUi {
  public:
    virtual ~ImportUi() = default;
    // lblExplain, repainted at once (the run holds the window's thread). CR starts a new line.
    virtual void SetExplain(std::string_view text) { (void)text; }
    // ShowBar's value, percent (may be fractional).
    virtual void SetProgress(double percent) { (void)percent; }
    virtual void SetProgressVisible(bool visible) { (void)visible; }
    // Before the second and each later file of a scenery area: the only place where a run lets
    // the window work, and so where a cancel takes effect.
    virtual void LetEventsRun() {}
    // Once, when the run has to wait for another program to finish reading the database before
    // it can put its new files in place; the status label by default.
    virtual void Waiting(std::string_view why) { SetExplain(why); }
};

} // namespace dbm
