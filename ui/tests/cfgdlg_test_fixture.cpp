/*
 * Puts the settings tests' shared globals into a known state before a test and again after it,
 * loading the message catalogue only while none is loaded.
 */
#include "ui/tests/cfgdlg_test_fixture.h"

#include <cstdlib>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"

void CfgDlgTest::SetUp()
{
    if (!msg_count) {
        const char* bin = getenv("QUORLIN_BINARY_DIR");
        // On a failed load the ASSERT leaves SetUp, so none of the resets below run.
        ASSERT_EQ(msg_load_file((std::string(bin ? bin : ".") + "/lang/estr.en").c_str()), 0);
    }
    cfgdlg_host = CfgDlgHost();
    cfgdlg_connect();
    mac_playing = mac_recording = 0;
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = inp_key_ready = 0;
}

void CfgDlgTest::TearDown()
{
    dlg_close_all();
    mac_playing = mac_recording = 0;
    dlg_macro_source_install();
    cfgdlg_host = CfgDlgHost();
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = 0;
}
