// The help viewer: header and line reading (77-byte pieces, fewer lines than announced), the
// paging keys and the thumb arithmetic, and the viewer itself in process on small help files.
#include "core/help_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/messages.h"
#include "core/resources.h"
#include "platform/keyboard.h"
#include "platform/keycodes.h"
#include "platform/trace.h"
#include "platform/video_memory.h"
#include "tests/core/core_fixture.h"
#include "textui/key_reader.h"

namespace {

using namespace core;

// Binary mode keeps CR LF bytes exactly as the test gives them. The temporary stream closes at the
// end of its statement, so the content is on disk before the path is returned.
std::string write_file(const std::string& name, const std::string& content) {
    const std::string path = screen_test::tmp_path(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The content has no header line, and max_lines stands in for the count a header would announce.
// Each call uses the same file name and deletes the file afterwards, while HelpText keeps the
// lines that were read.
HelpText read_text(const std::string& content, int max_lines) {
    const std::string path = write_file("help_lines.txt", content);
    std::FILE* f = std::fopen(path.c_str(), "r");
    HelpText text;
    EXPECT_EQ(read_help_lines(f, max_lines, text), HelpRead::ok);
    std::fclose(f);
    std::remove(path.c_str());
    return text;
}

std::vector<std::string> lines_of(const HelpText& t) {
    std::vector<std::string> v;
    for (int i = 0; i < t.count; ++i) v.emplace_back(t.lines[static_cast<size_t>(i)].get());
    return v;
}

TEST(HelpHeader, ThreeNumbersMissingOnesCountAsZero) {
    struct Row {
        const char* line;
        int w, r, n;
    };
    // Reading stops at the first thing that is not a number: in "40 x 9" the x ends it, so the 9
    // is lost and both later values are 0.
    for (const Row& row : {Row{"60 20 180\n", 60, 20, 180}, Row{"60 20\n", 60, 20, 0}, Row{"", 0, 0, 0},
                           Row{"abc\n", 0, 0, 0}, Row{"40 x 9\n", 40, 0, 0}}) {
        const HelpHeader h = parse_help_header(row.line);
        EXPECT_EQ(h.width, row.w) << row.line;
        EXPECT_EQ(h.rows, row.r) << row.line;
        EXPECT_EQ(h.lines, row.n) << row.line;
    }
}

TEST(HelpLines, LongLinesComeInPiecesOf77AndLineEndsAreCut) {
    const std::string a100(100, 'a'), b77(77, 'b');
    // The 100 a's split into 77 + 23. The 77 b's fill a piece exactly, and their newline must not
    // add an empty line, whereas the real blank line before "last" must be kept. "last" counts
    // although no newline ends it.
    const HelpText t = read_text(a100 + "\n" + b77 + "\n" + "crlf\r\n\nlast", 10);
    const std::vector<std::string> expected{std::string(77, 'a'), std::string(23, 'a'), b77, "crlf", "", "last"};
    EXPECT_EQ(lines_of(t), expected);
    // A file written with CR LF: a line whose CR is the last byte a piece holds still ends
    // there, without an empty line for its LF.
    const std::string c76(76, 'c'), d153(153, 'd');
    // With its CR, c76 makes exactly 77 bytes. After b77 the whole CR LF lies beyond a full piece.
    // d153 splits into 77 + 76, and the CR fills its second piece to 77 again.
    const HelpText crlf = read_text(c76 + "\r\n" + b77 + "\r\n" + d153 + "\r\nend\r\n", 10);
    const std::vector<std::string> crlf_expected{c76, b77, std::string(77, 'd'), std::string(76, 'd'), "end"};
    EXPECT_EQ(lines_of(crlf), crlf_expected);
}

TEST(HelpLines, StopsAtTheAnnouncedCountOrTheEndOfTheFile) {
    std::string content;
    for (int i = 0; i < 150; ++i) content += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(read_text(content, 180).count, 150);
    EXPECT_EQ(read_text(content, 20).count, 20);
    EXPECT_EQ(read_text(content, 0).count, 0);
    // Zero and negative counts give an empty text and still report HelpRead::ok, which read_text
    // checks on every call.
    EXPECT_EQ(read_text(content, -5).count, 0);
    // An absurd announcement asks for no more room than the file can fill.
    EXPECT_EQ(read_text(content, 2000000000).count, 150);
}

// However many lines the header announces, an opening reads at most HELP_MAX_LINES of them:
// a huge help file of blank lines costs no more than that.
TEST(HelpLines, ReadsNoMoreThanTheLineLimit) {
    const HelpText text = read_text(std::string(HELP_MAX_LINES + 5000, '\n'), HELP_MAX_LINES + 5000);
    EXPECT_EQ(text.count, HELP_MAX_LINES);
}

TEST(HelpKeys, PagingStopsAtBothEnds) {
    using namespace platform;
    struct Row {
        uint16_t key;
        int top, rows, count, expected;
    };
    // PgUp from 45 goes back one page to 25, but from 5 it stops at 0. PgDn from 20 of 30 lines
    // would reach 40, past the text, so the top stays. Enter and Home leave it unchanged.
    const std::vector<Row> rows = {
        {KEY_DOWN, 148, 20, 150, 149}, {KEY_DOWN, 149, 20, 150, 149},  // line 149 is the last top
        {KEY_UP, 1, 20, 150, 0},       {KEY_UP, 0, 20, 150, 0},
        {KEY_PGDN, 0, 20, 30, 20},     {KEY_PGDN, 20, 20, 30, 20},     // lines 20-29, then nothing
        {KEY_PGUP, 5, 20, 150, 0},     {KEY_PGUP, 45, 20, 150, 25},    {KEY_PGUP, 0, 20, 150, 0},
        {KEY_DOWN, 0, 20, 0, 0},       {KEY_PGDN, 0, 20, 0, 0},        // an empty text never moves
        {KEY_ENTER, 3, 20, 150, 3},    {KEY_HOME, 3, 20, 150, 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(help_top_after_key(r.key, r.top, r.rows, r.count), r.expected)
            << std::hex << r.key << std::dec << " top " << r.top << " count " << r.count;
}

TEST(HelpThumb, LengthAndOffsetInsideTheTrack) {
    // 20 rows: a 320-pixel track whose inside ends at y0 + 318.
    const HelpThumb last = help_thumb(20, 150, 149);
    // The expected values agree with a scale of count + rows: 320 * 20 / 170 gives 37 and 320 *
    // 149 / 170 gives 280, both rounded down. Their sum, 317, stays inside the track.
    EXPECT_EQ(last.length, 37);
    EXPECT_EQ(last.offset, 280);  // rows y0 + 281 .. y0 + 317
    EXPECT_LE(last.offset + last.length, 318);
    EXPECT_EQ(help_thumb(20, 150, 0).offset, 0);
    // With no lines the same scale gives 320 * 20 / 20, so the thumb is as long as the track.
    EXPECT_EQ(help_thumb(20, 0, 0).length, 320);
}

class HelpViewer : public ::testing::Test {
protected:
    std::string dir = screen_test::tmp_path("help_dir");
    std::string trace_file = screen_test::tmp_path("help_trace.txt");
    std::string saved_data_dir;

    void SetUp() override {
        screen_test::start_core_screen(platform::Adapter::vga, trace_file);
        // The old directory has to be read before set_data_directory replaces it, because TearDown
        // puts it back for the tests that follow.
        saved_data_dir = data_directory();
        std::filesystem::create_directories(dir);
        set_data_directory(dir + "/");
    }
    void TearDown() override {
        set_data_directory(saved_data_dir);
        screen_test::stop_core_screen();
        std::filesystem::remove_all(dir);
        std::remove(trace_file.c_str());
    }
    // The announced count in the header and the lines really written are independent, so a test
    // can announce 180 and supply 30. A second call replaces the file.
    void write_help(const std::string& header, int lines) {
        std::ofstream out(dir + "/T.HLP");
        out << header << "\n";
        for (int i = 0; i < lines; ++i) out << "line " << i << "\n";
    }
    // Runs the viewer on the keys; the trace lines it drew.
    std::vector<std::string> run(const std::vector<uint16_t>& keys, const char* name = "T.HLP") {
        // Flushing first makes the file size cover everything drawn so far. That size is the
        // offset where this run's lines begin, so output from setup or an earlier run is not
        // returned.
        platform::trace_flush();
        const auto before = std::filesystem::exists(trace_file) ? std::filesystem::file_size(trace_file) : 0;
        // The keys are queued before the call because show_help returns only once the viewer has
        // ended. The lists therefore finish with KEY_ESC.
        for (const uint16_t k : keys) platform::bios_push_key(k, 0);
        show_help(name);
        platform::trace_flush();
        std::ifstream in(trace_file);
        in.seekg(static_cast<std::streamoff>(before));
        std::vector<std::string> drawn;
        for (std::string l; std::getline(in, l);) drawn.push_back(l);
        return drawn;
    }
};

// The colour of every displayed pixel.
std::vector<uint8_t> shown_screen() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) pixels.push_back(static_cast<uint8_t>(screen_test::pixel(x, y)));
    return pixels;
}

bool drew(const std::vector<std::string>& trace, const std::string& text) {
    for (const std::string& l : trace)
        if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) return true;
    return false;
}

TEST_F(HelpViewer, PagesDownToTheLastPageAndRestoresTheScreen) {
    write_help("20 20 180", 30);
    // A patterned background lets the later comparison tell a restored screen from one that was
    // merely cleared.
    screen_test::fill_video_memory(0x5A);
    const std::vector<uint8_t> before = shown_screen();
    const std::vector<std::string> trace = run({platform::KEY_PGDN, platform::KEY_PGDN, platform::KEY_ESC});
    EXPECT_EQ(help_viewer_state().top, 20);
    EXPECT_TRUE(drew(trace, " line 29"));
    EXPECT_TRUE(shown_screen() == before) << "the window gives back what it covered";
}

TEST_F(HelpViewer, ShortPageClearsTheRestAndPlacesTheThumb) {
    // The state is filled by hand and drawn without opening a window. Column 29 is pixel 232, and
    // 20 columns of 8 pixels end at 391. The text starts 20 pixels below y, at 90, and its 20 rows
    // of 16 pixels end at 409.
    HelpViewerState v;
    v.text = read_text([] {
        std::string c;
        for (int i = 0; i < 30; ++i) c += "line " + std::to_string(i) + "\n";
        return c;
    }(), 180);
    v.top = 20;
    v.column = 29;
    v.y = 70;
    v.width = 20;
    v.rows = 20;
    screen_test::fill_video_memory(0x5A);
    screen::set_colors(screen::COLOR_BLACK, screen::COLOR_LIGHT_GREY);
    draw_help_page(v);
    // Lines 20-29 fill the first ten rows (from pixel row 90); the other ten are cleared.
    int uncleared = 0;
    // The ten filled rows take 160 pixels from 90, so the cleared part is 250 to 409. Each pixel
    // there must have the background colour set above, with nothing left of the 0x5A pattern.
    for (int y = 250; y < 410; ++y)
        for (int x = 232; x < 392; ++x) uncleared += screen_test::pixel(x, y) != screen::COLOR_LIGHT_GREY;
    EXPECT_EQ(uncleared, 0);
    EXPECT_GT(screen_test::ink_count(232, 90, 391, 249), 0);
    // Thumb of 30 lines at top 20: offset 128, length 128 in the track at x 392, y0 90.
    const int x = 392 + 5;
    // Both values are 320 * 20 / (30 + 20) = 128. The thumb begins one row below the track's top
    // plus the offset: 218 is still track, 219 the white upper edge, 346 the black lower edge and
    // 347 track again.
    EXPECT_EQ(screen_test::pixel(x, 90 + 128), screen::COLOR_CYAN);
    EXPECT_EQ(screen_test::pixel(x, 90 + 1 + 128), screen::COLOR_WHITE);
    EXPECT_EQ(screen_test::pixel(x, 90 + 128 + 128), screen::COLOR_BLACK);
    EXPECT_EQ(screen_test::pixel(x, 90 + 129 + 128), screen::COLOR_CYAN);
}

TEST_F(HelpViewer, ReopensAtTheLastPageUnlessTheFileGotShorter) {
    write_help("20 20 180", 150);
    run({platform::KEY_PGDN, platform::KEY_DOWN, platform::KEY_ESC});
    EXPECT_EQ(help_viewer_state().top, 21);
    const std::vector<std::string> again = run({platform::KEY_ESC});
    EXPECT_TRUE(drew(again, " line 21"));
    EXPECT_FALSE(drew(again, " line 20"));
    write_help("20 20 180", 10);
    const std::vector<std::string> shorter = run({platform::KEY_ESC});
    EXPECT_EQ(help_viewer_state().top, 0);
    EXPECT_TRUE(drew(shorter, " line 0"));
}

TEST_F(HelpViewer, MissingFileShowsMessageTwoOnly) {
    // A top other than 0 shows that a failed opening leaves the remembered position alone.
    set_help_top(7);
    const std::vector<std::string> trace = run({platform::KEY_ESC}, "NONE.HLP");
    // A single trace line means that neither a title nor a page was drawn besides the message.
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_NE(trace[0].find("도움말 화일을 열 수 없습니다"), std::string::npos);
    EXPECT_EQ(help_viewer_state().top, 7);
}

}  // namespace
