// The commands that core/ itself defines: dictionary upkeep, help, the quick view, the DOS
// command, exit and the About box. Each is called without arguments from the command table
// of app/.
#pragma once

namespace core {

// Dictionary upkeep.
void edit_dictionary();
void build_index();
// Help viewer on HANJA.HLP; also the F1 hot key.
void help_hot_key();
// Information panel of the Hanja under the cursor of an open selection grid (F3 hot key).
void quick_view();
// DOS command, exit with confirmation, About box.
void run_dos_command();
void confirm_exit();
void show_about();

}  // namespace core
