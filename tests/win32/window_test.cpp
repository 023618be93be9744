// Starts the real program beside the recording driver library and works its window
// from outside, as an operator's keys and clicks would, then reads what reached the
// library (its log file) and what the program wrote to its console.
// Winsock 2 before windows.h, which would bring the first Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <commctrl.h>
#include <dbt.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "catalogue.hpp"
#include "control_ids.hpp"
#include "display_scale.hpp"
#include "form/windows_text.hpp"
#include "form_controls.hpp"
#include "form_layout.hpp"
#include "hex.hpp"
#include "printing/shared_library.hpp"
#include "status_line.hpp"

using namespace std::chrono_literals;

namespace {

// The title the window has in the language the test runs in.
const wchar_t* window_title() {
    const char* language = std::getenv("WINDOW_LANGUAGE");
    return language != nullptr && std::string(language) == "zh" ? L"Wi-Fi \u8bbe\u7f6e\u5de5\u5177"
                                                                : L"Wi-Fi Setting Tool";
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// How many times longer than on real hardware things may take: under user-mode
// emulation (qemu-i386) a Wine process needs about a minute to start.
int time_scale() {
    static const int scale = [] {
        const char* value = std::getenv("WINDOW_TEST_TIME_SCALE");
        const int parsed = value != nullptr ? std::atoi(value) : 0;
        return parsed > 0 ? parsed : 1;
    }();
    return scale;
}

DWORD scaled_milliseconds(DWORD milliseconds) {
    return milliseconds * static_cast<DWORD>(time_scale());
}

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit * time_scale();
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A visible top-level window of one process, by title and class where given.
struct WindowSearch {
    DWORD process;
    const wchar_t* title;
    const wchar_t* window_class;
    HWND found;
};

BOOL CALLBACK match_window(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t text[256] = {};
    if (search->title != nullptr &&
        (GetWindowTextW(window, text, 256), std::wstring(text) != search->title)) {
        return TRUE;
    }
    if (search->window_class != nullptr &&
        (GetClassNameW(window, text, 256), std::wstring(text) != search->window_class)) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

struct Box {
    std::wstring title;
    std::wstring text;
};

// Environment variables for the program, as name and value.
using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

// A folder of this test process's own for the programs' logs, outputs and signals:
// several test processes may run at once (each a part of the cases), and every one
// counts its program starts from 1.
const std::filesystem::path& files_of_this_process() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() /
                          ("window-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(GetTickCount64()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The folder the programs are started from where a test says so: another than
// theirs, holding a library that a program must never load (planted.dll).
std::filesystem::path working_folder_with_a_planted_library() {
    return shared_library::executable_directory() / "working-folder";
}

// What the search of a process that keeps Windows' default finds there: the planted
// library, so that only the programs' own search keeps it out.
bool default_search_finds_the_planted_library() {
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(working_folder_with_a_planted_library().c_str());
    HMODULE planted = LoadLibraryW(L"planted.dll");
    SetCurrentDirectoryW(before);
    if (planted == nullptr) {
        return false;
    }
    FreeLibrary(planted);
    return true;
}

class ProgramWindow {
  public:
    // The program in `folder` (a folder below this test's), or in this test's own;
    // started from its own folder unless `working_folder` is given.
    explicit ProgramWindow(const Environment& environment = {}, const char* folder_name = nullptr,
                           const std::filesystem::path& working_folder = {}) {
        // Files of their own for each run: an earlier program's handles may still be
        // closing when the next one starts.
        static int runs = 0;
        const std::string run = std::to_string(++runs);
        const auto folder =
            folder_name == nullptr
                ? shared_library::executable_directory()
                : shared_library::executable_directory().parent_path() / folder_name;
        log_ = files_of_this_process() / ("driver-calls-" + run + ".log");
        out_ = files_of_this_process() / ("program-output-" + run + ".txt");
        std::filesystem::remove(log_);
        SetEnvironmentVariableW(L"TAVROLINK_FAKE_LOG", log_.wstring().c_str());

        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE output = CreateFileW(out_.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "cannot create the output file: error " << GetLastError();
            return;
        }
        for (const auto& [name, value] : environment) {
            SetEnvironmentVariableW(name.c_str(), value.c_str());
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
        std::wstring command = L"\"" + (folder / L"wifi-setting-tool.exe").wstring() + L"\"";
        const BOOL started = CreateProcessW(
            nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
            (working_folder.empty() ? folder : working_folder).c_str(), &startup, &process_);
        CloseHandle(output);
        for (const auto& [name, value] : environment) {
            SetEnvironmentVariableW(name.c_str(), nullptr);
        }
        if (!started) {
            ADD_FAILURE() << "cannot start the program: error " << GetLastError();
            return;
        }
        wait_until([this] { return (window_ = find_window(window_title())) != nullptr; });
    }

    ~ProgramWindow() {
        if (process_.hProcess == nullptr) {
            return;
        }
        if (window_ != nullptr) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process_.hProcess, scaled_milliseconds(20000)) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    HWND window() const { return window_; }
    DWORD process_id() const { return process_.dwProcessId; }
    HWND control(int id) const { return GetDlgItem(window_, id); }

    void set_text(int id, const wchar_t* text) const {
        SendMessageW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    void click() const { PostMessageW(control(control_ids::set_button), BM_CLICK, 0, 0); }
    void press_key(WPARAM key) const {
        PostMessageW(focused(), WM_KEYDOWN, key, 1);
        PostMessageW(focused(), WM_KEYUP, key, 0xC0000001);
    }
    HWND focused() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(process_.dwThreadId, &info);
        return info.hwndFocus;
    }
    // The focus is in the control, or in the edit field of a combo box.
    bool has_focus(int id) const {
        HWND now = focused();
        return now != nullptr && (now == control(id) || GetParent(now) == control(id));
    }

    // The error box, once it shows; its OK button is then pressed.
    bool take_box(Box& box, std::chrono::milliseconds limit = 20s) const {
        HWND found = nullptr;
        if (!wait_until([&] { return (found = find_window(nullptr, L"#32770")) != nullptr; },
                        limit)) {
            return false;
        }
        box.title = text_of(found);
        box.text = text_of(GetDlgItem(found, 0xFFFF));
        PostMessageW(found, WM_COMMAND, IDOK, 0);
        // Gone before the next step, which must not find this box again.
        return wait_until([found] { return IsWindow(found) == FALSE; }, limit);
    }

    // A question ("Check the settings" unless another title is given), once it shows;
    // it is answered Yes or No. `texts`, when given, gets the texts of its controls.
    bool answer_question(bool yes, const wchar_t* title = L"Check the settings",
                         std::vector<std::wstring>* texts = nullptr) const {
        return answer_question(yes ? IDYES : IDNO, title, texts);
    }
    // The same, pressing the button `button`.
    bool answer_question(int button, const wchar_t* title,
                         std::vector<std::wstring>* texts = nullptr) const {
        HWND found = nullptr;
        if (!wait_until([&] { return (found = find_window(title, L"#32770")) != nullptr; })) {
            return false;
        }
        if (texts != nullptr) {
            EnumChildWindows(found, collect_text, reinterpret_cast<LPARAM>(texts));
        }
        PostMessageW(found, WM_COMMAND, static_cast<WPARAM>(button), 0);
        return true;
    }
    // A dialog box of the program's with this title, or nullptr.
    HWND window_titled(const wchar_t* title) const { return find_window(title, L"#32770"); }

    std::wstring text(int id) const { return text_of(control(id)); }
    std::wstring status() const { return text(control_ids::status_line); }
    // Until the status line shows how the send ended.
    bool wait_until_sent() const {
        return wait_until([this] {
            // "Sending…", and "Sending… 12 s" once the send has run a while.
            const std::wstring now = status();
            return !now.empty() && now.rfind(L"Sending\u2026", 0) != 0 &&
                   now.rfind(L"\u6b63\u5728\u53d1\u9001\u2026", 0) != 0;
        });
    }

    std::string driver_log() const { return read_file(log_); }
    std::string output() const { return read_file(out_); }
    // The exit status once the program has ended on its own; never the status the
    // test's end would give it.
    bool wait_for_exit(DWORD& status) {
        if (WaitForSingleObject(process_.hProcess, scaled_milliseconds(20000)) != WAIT_OBJECT_0) {
            return false;
        }
        GetExitCodeProcess(process_.hProcess, &status);
        window_ = nullptr;
        return true;
    }
    // Everything the program wrote to its console; closes the program first.
    std::string close_and_read_output() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process_.hProcess, scaled_milliseconds(20000)),
                  WAIT_OBJECT_0);
        window_ = nullptr;
        return read_file(out_);
    }

  private:
    static BOOL CALLBACK collect_text(HWND child, LPARAM texts) {
        reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text_of(child));
        return TRUE;
    }

    // WM_GETTEXT: GetWindowText does not ask a window of another process.
    static std::wstring text_of(HWND window) {
        wchar_t text[512] = {};
        SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
        return text;
    }

    HWND find_window(const wchar_t* title, const wchar_t* window_class = nullptr) const {
        WindowSearch search{process_.dwProcessId, title, window_class, nullptr};
        EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    std::filesystem::path log_;
    std::filesystem::path out_;
};

// Run with a Simplified Chinese locale (WINDOW_LANGUAGE=zh, LANG=zh_CN.UTF-8): the
// window speaks Chinese, with every label whole, and sends the same bytes.
TEST(WindowLanguageTest, ChineseLocaleGivesChineseTextsAndTheSameBytes) {
    const char* language = std::getenv("WINDOW_LANGUAGE");
    if (language == nullptr || std::string(language) != "zh") {
        GTEST_SKIP() << "run with WINDOW_LANGUAGE=zh under a Chinese locale";
    }
    const auto read = [](HWND window) {
        wchar_t text[512] = {};
        SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
        return std::wstring(text);
    };
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    EXPECT_EQ(read(program.window()), L"Wi-Fi \u8bbe\u7f6e\u5de5\u5177");
    const std::wstring labels[] = {L"IP \u5730\u5740\uff1a", L"\u5b50\u7f51\u63a9\u7801\uff1a",
                                   L"\u7f51\u5173\uff1a",    L"SSID\uff1a",
                                   L"\u5bc6\u7801\uff1a",    L"\u6253\u5370\u673a\uff1a"};
    for (int row = 0; row < 6; ++row) {
        HWND label = program.control(control_ids::first_label + row);
        EXPECT_EQ(read(label), labels[row]);
        // Whole: the label is at least as wide as its text.
        RECT box{};
        GetClientRect(label, &box);
        // The program's font is its own; this process makes the same one, the message
        // font chosen for the user's script, to measure with.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        metrics.lfMessageFont.lfCharSet = DEFAULT_CHARSET;
        HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE needed{};
        GetTextExtentPoint32W(dc, labels[row].c_str(), static_cast<int>(labels[row].size()),
                              &needed);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(font);
        EXPECT_GE(box.right - box.left, needed.cx) << row;
    }
    EXPECT_EQ(program.text(control_ids::set_button), L"\u8bbe\u7f6e Wi-Fi");
    EXPECT_EQ(program.text(control_ids::show_password), L"\u663e\u793a");

    program.click();
    Box box;
    ASSERT_TRUE(program.take_box(box));
    EXPECT_EQ(box.text, L"\u8bf7\u586b\u5199\u6240\u6709\u9879\u76ee\uff01");

    program.set_text(control_ids::ssid_entry, L"Office");
    program.set_text(control_ids::password_entry, L"hunter2secret");
    program.click();
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(program.status().rfind(L"\u5df2\u4e8e ", 0), 0u);
    const std::string block =
        "WLAN SSID \"Office\"\r\nWLAN WPA \"hunter2secret\"\r\n"
        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
    EXPECT_NE(program.driver_log().find("bytes=" + hex(block) + "00 "), std::string::npos)
        << program.driver_log();
    const std::string output = program.close_and_read_output();
    EXPECT_NE(output.find("WLAN WPA \"********\"\r\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Printer husb:  7\nSend succeed\n"), std::string::npos) << output;
}

// The form's controls as the window makes them, on a window of this test's own, laid
// out by the window's own layout at a DPI: every text of the catalogue measured in
// this process, without a program start for each.
class LaidOutForm {
  public:
    LaidOutForm() {
        master = CreateWindowExW(0, WC_STATICW, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        const char* labels[] = {
            "IP:", "Netmask:", "Gateway:", "SSID:", "Password:", "Printer:", "Speed:"};
        for (int row = 0; row < 7; ++row) {
            controls.labels.push_back(create_label(master, row, labels[row]));
        }
        controls.fields = {create_entry(master, control_ids::ip_entry, "192.168.1.100"),
                           create_entry(master, control_ids::netmask_entry, "255.255.255.0"),
                           create_entry(master, control_ids::gateway_entry, "192.168.1.1"),
                           create_combo_box(master, control_ids::ssid_entry, CBS_DROPDOWN),
                           create_entry(master, control_ids::password_entry, "", ES_PASSWORD),
                           create_combo_box(master, control_ids::printer_box, CBS_DROPDOWNLIST),
                           create_speed_box(master, control_ids::speed_box)};
        controls.show_password =
            create_button(master, control_ids::show_password, "Show", BS_AUTOCHECKBOX);
        controls.show_password_row = 4;
        controls.button =
            create_button(master, control_ids::set_button, "Set Wi-Fi", BS_PUSHBUTTON);
        controls.status = create_text_line(master, control_ids::status_line);
    }
    ~LaidOutForm() {
        DestroyWindow(master);
        if (font != nullptr) {
            DeleteObject(font);
        }
    }
    LaidOutForm(const LaidOutForm&) = delete;
    LaidOutForm& operator=(const LaidOutForm&) = delete;

    // Lays the form out at `dpi` in a window of its smallest size; returns that size.
    SIZE lay_out(UINT dpi) {
        if (font == nullptr || dpi != font_dpi) {
            if (font != nullptr) {
                DeleteObject(font);
            }
            font = create_message_font(dpi);
            font_dpi = dpi;
        }
        for (const auto* group : {&controls.labels, &controls.fields}) {
            for (HWND control : *group) {
                SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            }
        }
        for (HWND control : {controls.show_password, controls.button, controls.status}) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        const SIZE natural = lay_out_form(controls, font, dpi, 0);
        return lay_out_form(controls, font, dpi, natural.cx);
    }

    // The size `text` needs in the form's font, wrapped at `width` as a static control
    // wraps it.
    SIZE text_size(const std::wstring& text, int width, UINT format) const {
        HDC dc = GetDC(master);
        const HGDIOBJ old = SelectObject(dc, font);
        RECT area{0, 0, width, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format | DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(master, dc);
        return {area.right - area.left, area.bottom - area.top};
    }

    // A rectangle of a control in the form's client area.
    RECT place_of(HWND control) const {
        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, master, reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    HWND master = nullptr;
    FormControls controls{};
    HFONT font = nullptr;
    UINT font_dpi = 0;
};

// Every text of the catalogue, English and Simplified Chinese, each placeholder filled
// with the longest words our driver gives for a failure, so that texts added later
// are measured too.
std::vector<std::pair<std::string, std::wstring>> catalogue_texts(const std::string& value) {
    std::vector<std::pair<std::string, std::wstring>> texts;
    for (std::size_t i = 0; i < simplified_chinese_entry_count; ++i) {
        for (const char* text :
             {simplified_chinese_entries[i].source, simplified_chinese_entries[i].translation}) {
            std::string filled;
            for (const char* c = text; *c != '\0'; ++c) {
                if (c[0] == '%' && c[1] >= '1' && c[1] <= '9') {
                    filled += value;
                    ++c;
                } else {
                    filled += *c;
                }
            }
            texts.emplace_back(simplified_chinese_entries[i].source, wide_from_utf8(filled));
        }
    }
    return texts;
}

const std::string longest_reason =
    "cannot open \\\\?\\C:\\Program Files (x86)\\Printer Tools\\Tavrolink.dll: The "
    "specified module could not be found. (the program's USB access rule gives it to whoever "
    "is logged in at this computer; where it is not installed, run sudo usermod -aG lp)";

// The status line keeps room for a line as long as the printer watch's, and shows each
// text whole, however long: as high and as wide as the text needs, inside the form.
TEST(WindowLayoutTest, EveryStatusTextShowsWholeAt96And144Dpi) {
    LaidOutForm form;
    for (const UINT dpi : {96u, 144u}) {
        SetWindowTextW(form.controls.status,
                       L"192.168.1.100 did not answer within 120 s: check the network name and "
                       L"passphrase; some printers join only after they are switched off and on.");
        const SIZE opening = form.lay_out(dpi);
        const RECT room = form.place_of(form.controls.status);
        SetWindowTextW(form.controls.status, L"");
        EXPECT_EQ(form.lay_out(dpi).cy, opening.cy) << dpi << ": the room kept is too small";
        const SIZE needed_for_watch = form.text_size(
            L"192.168.1.100 did not answer within 120 s: check the network name "
            L"and passphrase; some printers join only after they are switched off "
            L"and on.",
            room.right - room.left, DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_LE(needed_for_watch.cy, room.bottom - room.top) << dpi;

        int measured = 0;
        for (const auto& [source, text] : catalogue_texts(longest_reason)) {
            SetWindowTextW(form.controls.status, text.c_str());
            const SIZE smallest = form.lay_out(dpi);
            const RECT place = form.place_of(form.controls.status);
            const SIZE needed = form.text_size(text, place.right - place.left,
                                               DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
            EXPECT_LE(needed.cx, place.right - place.left) << dpi << ": " << source;
            EXPECT_LE(needed.cy, place.bottom - place.top) << dpi << ": " << source;
            EXPECT_LE(place.bottom, smallest.cy) << dpi << ": " << source;
            EXPECT_LE(place.right, smallest.cx) << dpi << ": " << source;
            ++measured;
        }
        EXPECT_GT(measured, 80);
    }
}

// A longer text that makes the line and the window grow is drawn whole: the static
// control draws a new text at once, at its old size, and the growth after that only
// asks for what it uncovers, which left pieces of that drawing beside the new one.
TEST(WindowLayoutTest, ALongerTextThatGrowsTheStatusLineRedrawsAllOfIt) {
    const HWND master = CreateWindowExW(0, WC_STATICW, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        300, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(master, nullptr);
    StatusLine status(master, control_ids::status_line);
    const HWND line = status.handle();
    SetWindowPos(line, nullptr, 10, 10, 150, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    status.show_text("Sending\u2026", [] {});
    RedrawWindow(master, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_FALSE(GetUpdateRect(line, nullptr, FALSE)) << "the line was not drawn";

    status.show_text("Not sent: " + longest_reason, [master, line] {
        SetWindowPos(line, nullptr, 0, 0, 380, 90, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(master, nullptr, 0, 0, 420, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
    RECT client{};
    GetClientRect(line, &client);
    const HRGN asked = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(line, asked, FALSE);
    // Where the old text stood, and what the growth uncovered.
    for (const POINT point :
         {POINT{1, 1}, POINT{140, 15}, POINT{client.right - 2, 1}, POINT{1, client.bottom - 2},
          POINT{client.right - 2, client.bottom - 2}}) {
        EXPECT_TRUE(PtInRegion(asked, point.x, point.y)) << point.x << "," << point.y;
    }
    DeleteObject(asked);
    DestroyWindow(master);
}

// The printer row's names at their longest, in both languages: the list's field is as
// wide as its longest entry, so that two printers of one model, which differ only at
// the end, can be told apart.
TEST(WindowLayoutTest, ThePrinterRowShowsItsLongestNameWholeAt96And144Dpi) {
    LaidOutForm form;
    HWND box = form.controls.fields[5];
    int names = 0;
    for (std::size_t i = 0; i < simplified_chinese_entry_count; ++i) {
        const std::string source = simplified_chinese_entries[i].source;
        if (source.rfind("USB", 0) != 0 && source.rfind("Serial", 0) != 0) {
            continue;
        }
        for (const auto& [ignored, name] : catalogue_texts("Acme Receipt 80 Plus II 1-10.4.2")) {
            if (ignored == source) {
                SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
                ++names;
            }
        }
    }
    ASSERT_GE(names, 10);
    for (const UINT dpi : {96u, 144u}) {
        for (int index = 0; index < names; ++index) {
            SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            const SIZE smallest = form.lay_out(dpi);
            wchar_t name[256] = {};
            SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(name));
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            ASSERT_TRUE(GetComboBoxInfo(box, &info));
            const SIZE needed = form.text_size(name, 10000, DT_SINGLELINE | DT_NOPREFIX);
            EXPECT_LE(needed.cx, info.rcItem.right - info.rcItem.left) << dpi << ": " << index;
            EXPECT_LE(form.place_of(box).right, smallest.cx) << dpi << ": " << index;
        }
    }
}

// Screen readers name a control after the static text just before it in the window
// order; each entry (the SSID's combo box too) has its label there, and the passphrase
// entry is a password edit.
void has_each_entry_after_its_label(const ProgramWindow& program) {
    const std::pair<int, const wchar_t*> rows[] = {{control_ids::ip_entry, L"IP:"},
                                                   {control_ids::netmask_entry, L"Netmask:"},
                                                   {control_ids::gateway_entry, L"Gateway:"},
                                                   {control_ids::ssid_entry, L"SSID:"},
                                                   {control_ids::password_entry, L"Password:"}};
    for (const auto& [id, label] : rows) {
        HWND before = GetWindow(program.control(id), GW_HWNDPREV);
        ASSERT_NE(before, nullptr) << id;
        wchar_t text[64] = {};
        SendMessageW(before, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, label);
    }
    EXPECT_NE(GetWindowLongW(program.control(control_ids::password_entry), GWL_STYLE) & ES_PASSWORD,
              0);
}

// An incomplete form, and one with broken characters: the box, and nothing sent.
void refuses_an_incomplete_form(const ProgramWindow& program) {
    program.click();
    Box box;
    ASSERT_TRUE(program.take_box(box));
    EXPECT_EQ(box.title, L"!");
    EXPECT_EQ(box.text, L"Please input all items!");
    EXPECT_EQ(program.driver_log(), "");

    // Half of a surrogate pair, as a broken paste leaves it: no UTF-8 can carry it.
    program.set_text(control_ids::ssid_entry, (std::wstring(L"Caf") + wchar_t(0xD800)).c_str());
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.take_box(box));
    EXPECT_EQ(box.title, L"!");
    EXPECT_EQ(box.text,
              L"Items must not contain broken characters (text that is not valid Unicode)!");
    EXPECT_EQ(program.driver_log(), "");
}

// The entries' column takes the width the window is given; the window never gets so
// small that a control would be cut off.
void follows_the_windows_size(const ProgramWindow& program) {
    const auto width_of = [](HWND window) {
        RECT area{};
        GetWindowRect(window, &area);
        return area.right - area.left;
    };
    RECT start{};
    GetWindowRect(program.window(), &start);
    const int entry_before = width_of(program.control(control_ids::ip_entry));

    SetWindowPos(program.window(), nullptr, 0, 0, start.right - start.left + 200,
                 start.bottom - start.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(wait_until(
        [&] { return width_of(program.control(control_ids::ip_entry)) == entry_before + 200; }, 5s))
        << width_of(program.control(control_ids::ip_entry)) << " from " << entry_before;
    EXPECT_EQ(width_of(program.control(control_ids::password_entry)), entry_before + 200);

    SetWindowPos(program.window(), nullptr, 0, 0, 60, 40,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    std::this_thread::sleep_for(std::chrono::milliseconds(scaled_milliseconds(300)));
    RECT small{};
    GetWindowRect(program.window(), &small);
    EXPECT_EQ(small.right - small.left, start.right - start.left);
    EXPECT_EQ(small.bottom - small.top, start.bottom - start.top);
    EXPECT_EQ(width_of(program.control(control_ids::ip_entry)), entry_before);
}

// Cases that send nothing share one start of the program: under emulation
// (qemu-i386) each start takes about a minute.
TEST(WindowTest, LabelsChecksAndLayoutOfOneWindow) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    {
        SCOPED_TRACE("each entry follows its label for screen readers");
        has_each_entry_after_its_label(program);
    }
    {
        SCOPED_TRACE("an incomplete form shows the box and sends nothing");
        refuses_an_incomplete_form(program);
    }
    {
        SCOPED_TRACE("the controls follow the window's size");
        follows_the_windows_size(program);
    }
}

// Started from another folder, as from a shortcut, whose planted library the driver
// library's own LoadLibrary of that name must not find.
// After the send: "Save record…" shows, after the button in the Tab order; its click
// opens the system's save dialog, and a save to a file that holds lines asks whether
// to add to it or replace it.
void saves_the_record_through_the_system_dialog(const ProgramWindow& program) {
    HWND save = program.control(control_ids::save_record_button);
    ASSERT_TRUE(wait_until([&] { return IsWindowVisible(save) != FALSE; }));
    EXPECT_EQ(program.text(control_ids::save_record_button), L"Save record\u2026");
    EXPECT_EQ(GetNextDlgTabItem(program.window(), program.control(control_ids::set_button), FALSE),
              save);
    static int saves = 0;
    const auto file = files_of_this_process() / ("record-" + std::to_string(++saves) + ".csv");
    std::filesystem::remove(file);
    const auto save_to = [&] {
        PostMessageW(save, BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        if (!wait_until(
                [&] { return (dialog = program.window_titled(L"Save record")) != nullptr; })) {
            return false;
        }
        // The name field: the combo box of the Explorer-style dialog, or its edit field.
        for (const int id : {0x47c, 0x480}) {
            if (HWND name = GetDlgItem(dialog, id)) {
                SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.wstring().c_str()));
            }
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return wait_until([dialog] { return IsWindow(dialog) == FALSE; });
    };
    ASSERT_TRUE(save_to());
    ASSERT_TRUE(wait_until([&] { return program.status().rfind(L"Record saved to ", 0) == 0; }))
        << std::string(utf8_from_wide(program.status()));
    const std::string once = read_file(file);
    EXPECT_EQ(once.rfind("time,device,printer,serial number,IP address,netmask,gateway,SSID,"
                         "result,reason,network\r\n",
                         0),
              0u)
        << once;
    EXPECT_NE(once.find(",192.168.1.100,255.255.255.0,192.168.1.1,\"Caf\xC3\xA9 \"\"N\"\", 2\","
                        "sent,,"),
              std::string::npos)
        << once;
    EXPECT_EQ(once.find("hunter2secret"), std::string::npos) << once;

    // Again, with no row new to the file, after another program added a line: asked
    // how many rows are new; "Add to the end" (the question's first button) adds none
    // of those saved there already, and Replace writes the record over the other line.
    // The next dialog opens only once the save before it is done.
    const std::string grown = once + "written,elsewhere\r\n";
    std::ofstream(file, std::ios::binary | std::ios::app) << "written,elsewhere\r\n";
    ASSERT_TRUE(save_to());
    std::vector<std::wstring> texts;
    ASSERT_TRUE(program.answer_question(100, L"Add to the file?", &texts));
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Add to the end"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Replace"), texts.end());
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::wstring& text) {
                               return text.find(L"not saved there yet (0)") != std::wstring::npos;
                           }),
              texts.end());
    ASSERT_TRUE(save_to());
    EXPECT_EQ(read_file(file), grown);
    ASSERT_TRUE(program.answer_question(101, L"Add to the file?"));
    EXPECT_TRUE(wait_until([&] { return read_file(file) == once; })) << read_file(file);
    std::filesystem::remove(file);
}

TEST(WindowTest, CompleteFormReachesTheDriver) {
    ProgramWindow program(Environment{{L"TAVROLINK_FAKE_LOADS", L"planted.dll"}}, nullptr,
                          working_folder_with_a_planted_library());
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ssid_entry, L"Caf\u00e9 \"N\", 2");
    program.set_text(control_ids::password_entry, L"hunter2secret");
    program.click();
    // Quotes inside a value are sent as typed, once the operator says so.
    ASSERT_TRUE(program.answer_question(true));
    ASSERT_TRUE(wait_until([&] {
        return program.driver_log().find("uniClose") != std::string::npos;
    })) << program.driver_log();

    const std::string block =
        "WLAN SSID \"Caf\xC3\xA9 \"N\", 2\"\r\n"
        "WLAN WPA \"hunter2secret\"\r\n"
        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
    std::istringstream log(program.driver_log());
    std::string load, open, write, close, extra;
    std::getline(log, load);
    EXPECT_EQ(load, "LoadLibrary handle=0 count=0 com=planted.dll baudrate=0 bytes= result=0");
    EXPECT_TRUE(default_search_finds_the_planted_library());
    std::getline(log, open);
    std::getline(log, write);
    std::getline(log, close);
    EXPECT_EQ(open.rfind("uniOpenUsb ", 0), 0u) << open;
    EXPECT_EQ(write, "uniWrite handle=7 count=" + std::to_string(block.size() + 1) +
                         " com= baudrate=0 bytes=" + hex(block) +
                         "00 result=" + std::to_string(block.size() + 1));
    EXPECT_EQ(close.rfind("uniClose handle=7 ", 0), 0u) << close;
    EXPECT_FALSE(std::getline(log, extra)) << extra;

    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(program.status().rfind(L"Sent to the printer at ", 0), 0u);
    // The time, and the address for the printer's label.
    EXPECT_EQ(program.status().size(),
              std::wstring(L"Sent to the printer at 12:34:56 (192.168.1.100).").size());
    EXPECT_NE(program.status().find(L" (192.168.1.100)."), std::wstring::npos);

    saves_the_record_through_the_system_dialog(program);

    const std::string output = program.close_and_read_output();
    EXPECT_NE(output.find("WLAN WPA \"********\"\r\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Printer husb:  7\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Send succeed\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("hunter2secret"), std::string::npos) << output;
}

TEST(WindowTest, TabFollowsTheRowsAndReturnPressesNothing) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret");
    SetForegroundWindow(program.window());
    // The window opens with the focus in the first entry.
    ASSERT_TRUE(wait_until([&] { return program.has_focus(control_ids::ip_entry); }, 5s));
    for (const int id :
         {control_ids::netmask_entry, control_ids::gateway_entry, control_ids::ssid_entry,
          control_ids::password_entry, control_ids::show_password, control_ids::printer_box,
          control_ids::set_button, control_ids::ip_entry}) {
        PostMessageW(program.focused(), WM_KEYDOWN, VK_TAB, 1);
        ASSERT_TRUE(wait_until([&] { return program.has_focus(id); }, 5s))
            << "focus did not reach control " << id;
        program.press_key(VK_RETURN);
    }
    Box box;
    EXPECT_FALSE(program.take_box(box, 1s));
    // A click would have said "Sending…" before its send reached the driver.
    EXPECT_EQ(program.status(), L"");
    EXPECT_EQ(program.driver_log(), "");
}

TEST(WindowTest, WriteReturningZeroSaysNotSent) {
    ProgramWindow program(Environment{{L"TAVROLINK_FAKE_WRITE_RESULT", L"0"}});
    ASSERT_NE(program.window(), nullptr);
    EXPECT_EQ(program.status(), L"");
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(
        program.status(),
        L"Not sent: the printer did not take the settings (is it connected and switched on?)");
    EXPECT_NE(program.driver_log().find("uniClose"), std::string::npos);
    const std::string output = program.close_and_read_output();
    EXPECT_EQ(output.find("Send succeed"), std::string::npos) << output;
}

TEST(WindowTest, WindowAnswersWhileAWriteIsHeldAndClosesAfterIt) {
    const auto hold = files_of_this_process() / "hold-write";
    std::ofstream{hold};
    ProgramWindow program(Environment{{L"TAVROLINK_FAKE_HOLD", hold.wstring()}});
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(wait_until([&] { return program.status() == L"Sending\u2026"; }));
    EXPECT_FALSE(IsWindowEnabled(program.control(control_ids::set_button)));
    ASSERT_TRUE(wait_until([&] {
        return program.driver_log().find("\nuniWrite held\n") != std::string::npos;
    })) << program.driver_log();
    // The window's thread still answers.
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(program.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                  scaled_milliseconds(2000), &answer),
              0);
    // A close during the send waits for it: once the window has handled the close, it is
    // still there, the write is still held, and nothing was closed.
    EXPECT_NE(SendMessageTimeoutW(program.window(), WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG,
                                  scaled_milliseconds(20000), &answer),
              0);
    EXPECT_TRUE(IsWindow(program.window()));
    const std::string held = program.driver_log();
    EXPECT_EQ(held.find("uniWrite handle="), std::string::npos) << held;
    EXPECT_EQ(held.find("uniClose"), std::string::npos) << held;

    std::filesystem::remove(hold);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(program.window()); }));
    const std::string log = program.driver_log();
    EXPECT_NE(log.find("\nuniWrite handle="), std::string::npos) << log;
    EXPECT_NE(log.find("\nuniClose handle="), std::string::npos) << log;
}

// The live-region events a program raises, heard as a screen reader hears them: by an
// out-of-context hook, whose calls come while this thread takes its messages.
class LiveRegionEvents {
  public:
    explicit LiveRegionEvents(DWORD process) {
        instance = this;
        hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED,
                               nullptr, heard, process, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~LiveRegionEvents() {
        if (hook != nullptr) {
            UnhookWinEvent(hook);
        }
        instance = nullptr;
    }
    LiveRegionEvents(const LiveRegionEvents&) = delete;
    LiveRegionEvents& operator=(const LiveRegionEvents&) = delete;

    bool hooked() const { return hook != nullptr; }
    // Takes this thread's messages until `count` events for `control` have come.
    bool wait_for(HWND control, std::size_t count) {
        return wait_until([&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            return heard_for(control) >= count;
        });
    }
    std::size_t heard_for(HWND control) const {
        return static_cast<std::size_t>(std::count(controls.begin(), controls.end(), control));
    }

  private:
    static void CALLBACK heard(HWINEVENTHOOK, DWORD event, HWND control, LONG object, LONG child,
                               DWORD, DWORD) {
        if (instance != nullptr && event == EVENT_OBJECT_LIVEREGIONCHANGED &&
            object == OBJID_CLIENT && child == CHILDID_SELF) {
            instance->controls.push_back(control);
        }
    }

    static inline LiveRegionEvents* instance = nullptr;
    HWINEVENTHOOK hook = nullptr;
    std::vector<HWND> controls;
};

// Set Wi-Fi pressed with Space: the disabled button keeps no focus, and the window holds
// it while the send runs, so that a key typed then lands in no field; once the send has
// ended the focus is back on the button. The line, a live region, raises an
// event for "Sending…" and one for the outcome, for screen readers that are elsewhere.
TEST(WindowTest, AKeyboardClickKeepsTheFocusOutOfTheFieldsAndAnnouncesTheOutcome) {
    const auto hold = shared_library::executable_directory() / "hold-keyboard-write";
    std::ofstream{hold};
    ProgramWindow program(Environment{{L"TAVROLINK_FAKE_HOLD", hold.wstring()}});
    ASSERT_NE(program.window(), nullptr);
    LiveRegionEvents live(program.process_id());
    ASSERT_TRUE(live.hooked());
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    SetForegroundWindow(program.window());
    ASSERT_TRUE(wait_until([&] { return program.has_focus(control_ids::ip_entry); }, 5s));
    for (const int id :
         {control_ids::netmask_entry, control_ids::gateway_entry, control_ids::ssid_entry,
          control_ids::password_entry, control_ids::show_password, control_ids::printer_box,
          control_ids::set_button}) {
        PostMessageW(program.focused(), WM_KEYDOWN, VK_TAB, 1);
        ASSERT_TRUE(wait_until([&] { return program.has_focus(id); }, 5s))
            << "focus did not reach control " << id;
    }
    const int entries[] = {control_ids::ip_entry, control_ids::netmask_entry,
                           control_ids::gateway_entry, control_ids::ssid_entry,
                           control_ids::password_entry};
    std::vector<std::wstring> before;
    for (const int id : entries) {
        before.push_back(program.text(id));
    }
    const HWND status_line = program.control(control_ids::status_line);

    program.press_key(VK_SPACE);
    ASSERT_TRUE(wait_until([&] { return program.status() == L"Sending…"; }));
    ASSERT_TRUE(wait_until([&] {
        return program.driver_log().find("\nuniWrite held\n") != std::string::npos;
    })) << program.driver_log();
    EXPECT_FALSE(IsWindowEnabled(program.control(control_ids::set_button)));
    EXPECT_TRUE(wait_until([&] { return program.focused() == program.window(); }, 5s));
    // The keys a technician types on with reach the control that has the focus.
    SendMessageW(program.focused(), WM_CHAR, L'7', 1);
    SendMessageW(program.focused(), WM_CHAR, L'\b', 1);
    EXPECT_TRUE(live.wait_for(status_line, 1));

    std::filesystem::remove(hold);
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(program.status().rfind(L"Sent to the printer at ", 0), 0u);
    EXPECT_TRUE(wait_until([&] { return program.has_focus(control_ids::set_button); }, 5s));
    SendMessageW(program.focused(), WM_CHAR, L'8', 1);
    for (std::size_t index = 0; index < before.size(); ++index) {
        EXPECT_EQ(program.text(entries[index]), before[index]) << "control " << entries[index];
    }
    EXPECT_TRUE(live.wait_for(status_line, 2));
    EXPECT_EQ(live.heard_for(status_line), 2u);
}

// The lines of the driver's log that begin with one of its functions' names.
std::vector<std::string> logged_calls(const std::string& log) {
    std::vector<std::string> names;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

// A driver library that stops answering: its first write takes 8 s, its second would
// take an hour. The status line counts the seconds; a close asks; No keeps the window,
// which shows the late outcome; Yes ends the program at once with status 0, the call
// still inside its hour. One program start: under emulation each takes a minute.
TEST(WindowTest, ALongSendCountsAndACloseAsksWhetherToEndAtOnce) {
    ProgramWindow program(Environment{{L"TAVROLINK_FAKE_WRITE_DELAY", L"8,3600"}});
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    const auto counting = [&] {
        const std::wstring now = program.status();
        return now.rfind(L"Sending\u2026 ", 0) == 0 && now.size() > 10 &&
               now.substr(now.size() - 2) == L" s";
    };
    const std::wstring question_start = L"The printer has not finished taking the settings (for ";
    const auto holds_question = [&](const std::vector<std::wstring>& texts) {
        for (const std::wstring& text : texts) {
            if (text.rfind(question_start, 0) == 0) {
                return true;
            }
        }
        return false;
    };

    program.click();
    ASSERT_TRUE(wait_until(counting));
    EXPECT_EQ(program.status(), L"Sending\u2026 2 s");
    PostMessageW(program.window(), WM_CLOSE, 0, 0);
    std::vector<std::wstring> texts;
    ASSERT_TRUE(program.answer_question(false, L"Still sending", &texts));
    EXPECT_TRUE(holds_question(texts));
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(program.status().rfind(L"Sent to the printer at ", 0), 0u)
        << utf8_from_wide(program.status()) << "\n"
        << program.driver_log() << program.output();
    EXPECT_TRUE(IsWindow(program.window()));
    EXPECT_EQ(logged_calls(program.driver_log()),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite-delay", "uniWrite", "uniClose"}));

    // The next printer of a row, with a write that would take an hour.
    program.set_text(control_ids::ip_entry, L"192.168.1.101");
    program.click();
    ASSERT_TRUE(wait_until(counting));
    PostMessageW(program.window(), WM_CLOSE, 0, 0);
    texts.clear();
    ASSERT_TRUE(program.answer_question(true, L"Still sending", &texts));
    EXPECT_TRUE(holds_question(texts));
    DWORD status = 1;
    ASSERT_TRUE(program.wait_for_exit(status));
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(logged_calls(program.driver_log()),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite-delay", "uniWrite", "uniClose",
                                        "uniOpenUsb", "uniWrite-delay"}));
    const std::string output = program.output();
    EXPECT_NE(output.find("Printer husb:  7\nSend succeed\n"), std::string::npos) << output;
    // The second cycle's lines up to its open are there: flushed before the end.
    EXPECT_TRUE(output.ends_with("Printer husb:  7\n")) << output;
}

TEST(WindowTest, TypingRightAfterStartFillsTheIpEntryAndFocusSurvivesASwitch) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    SetForegroundWindow(program.window());
    ASSERT_TRUE(wait_until([&] { return program.has_focus(control_ids::ip_entry); }, 5s));
    // As in a dialog box, the entry's text is selected, so typing replaces it.
    for (const wchar_t key : std::wstring(L"10.0.0.5")) {
        PostMessageW(program.focused(), WM_CHAR, key, 1);
    }
    ASSERT_TRUE(wait_until([&] { return program.text(control_ids::ip_entry) == L"10.0.0.5"; }, 5s));

    // Tab to the SSID entry, switch to another window and back.
    for (int step = 0; step < 3; ++step) {
        PostMessageW(program.focused(), WM_KEYDOWN, VK_TAB, 1);
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(wait_until([&] { return program.has_focus(control_ids::ssid_entry); }, 5s));
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 100, 100, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(wait_until([&] { return program.focused() == nullptr; }, 5s));
    SetForegroundWindow(program.window());
    EXPECT_TRUE(wait_until([&] { return program.has_focus(control_ids::ssid_entry); }, 5s));
    DestroyWindow(other);
}

// Values that look wrong are a question, not a refusal; "Show" reveals the passphrase.
TEST(WindowTest, WrongLookingValuesAskFirstAndShowRevealsThePassphrase) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ip_entry, L"192.168.1.1000");
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.answer_question(false));
    // No has been handled once the focus is in the field named; a send would have said
    // "Sending…" by then.
    EXPECT_TRUE(wait_until([&] { return program.has_focus(control_ids::ip_entry); }, 5s));
    EXPECT_EQ(program.status(), L"");
    EXPECT_EQ(program.driver_log(), "");
    program.click();
    ASSERT_TRUE(program.answer_question(true));
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_NE(program.driver_log().find("uniWrite"), std::string::npos);

    const HWND password = program.control(control_ids::password_entry);
    EXPECT_EQ(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), L'*');
    SendMessageW(program.control(control_ids::show_password), BM_CLICK, 0, 0);
    EXPECT_TRUE(
        wait_until([&] { return SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0) == 0; }, 5s));
    SendMessageW(program.control(control_ids::show_password), BM_CLICK, 0, 0);
    EXPECT_TRUE(
        wait_until([&] { return SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0) == L'*'; }, 5s));

    // A blank at the end of the name and at the start of the passphrase, as a paste
    // leaves them: asked about, saying where; Yes sends them as typed.
    program.set_text(control_ids::ip_entry, L"192.168.1.102");
    program.set_text(control_ids::ssid_entry, L"Net ");
    program.set_text(control_ids::password_entry, L" secret99");
    program.click();
    std::vector<std::wstring> texts;
    ASSERT_TRUE(program.answer_question(true, L"Check the settings", &texts));
    const auto asks = [&texts](const std::wstring& line) {
        return std::any_of(texts.begin(), texts.end(), [&line](const std::wstring& text) {
            return text.find(line) != std::wstring::npos;
        });
    };
    EXPECT_TRUE(asks(L"SSID: 'Net ' ends with a blank, which becomes part of the network name."));
    EXPECT_TRUE(asks(L"Password: the passphrase starts with a blank, which becomes part of it."));
    EXPECT_FALSE(asks(L"secret99"));
    const std::string typed = "WLAN SSID \"Net \"\r\nWLAN WPA \" secret99\"\r\n";
    EXPECT_TRUE(wait_until([&] {
        return program.driver_log().find(" bytes=" + hex(typed)) != std::string::npos;
    })) << program.driver_log();
}

// A serial port in the system's list of them (HARDWARE\DEVICEMAP\SERIALCOMM) while it
// lives, as a driver puts one there when its adapter is plugged in.
class SerialPortListed {
  public:
    explicit SerialPortListed(const wchar_t* port) : value_(std::wstring(L"WindowTest") + port) {
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                        REG_OPTION_VOLATILE, KEY_SET_VALUE, nullptr, &key_, nullptr);
        const std::wstring name = port;
        EXPECT_EQ(RegSetValueExW(key_, value_.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(name.c_str()),
                                 static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    ~SerialPortListed() {
        RegDeleteValueW(key_, value_.c_str());
        RegCloseKey(key_);
    }
    SerialPortListed(const SerialPortListed&) = delete;
    SerialPortListed& operator=(const SerialPortListed&) = delete;

  private:
    std::wstring value_;
    HKEY key_ = nullptr;
};

// What Windows sends every top-level window when a serial port comes or goes.
void announce_serial_port(HWND window, WPARAM event, const wchar_t* port) {
    // The port's name runs on past the structure's one-character array.
    const std::size_t name_bytes = (std::wcslen(port) + 1) * sizeof(wchar_t);
    std::vector<unsigned char> message(offsetof(DEV_BROADCAST_PORT_W, dbcp_name) + name_bytes);
    DEV_BROADCAST_HDR header{};
    header.dbch_size = static_cast<DWORD>(message.size());
    header.dbch_devicetype = DBT_DEVTYP_PORT;
    std::memcpy(message.data(), &header, sizeof header);
    std::memcpy(message.data() + offsetof(DEV_BROADCAST_PORT_W, dbcp_name), port, name_bytes);
    SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(message.data()));
}

LRESULT item_count(HWND box) {
    return SendMessageW(box, CB_GETCOUNT, 0, 0);
}

bool lists(HWND box, const wchar_t* item) {
    return SendMessageW(box, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(item)) !=
           CB_ERR;
}

// The maker's library (here its recording double) cannot open a chosen USB printer:
// the printer row offers "USB", chosen, and the cycle is the one it always was. The
// serial ports follow what the system announces, but never while the list is open.
TEST(WindowTest, PrinterRowOffersUsbWithTheMakersLibraryAndFollowsTheSerialPorts) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    const HWND box = program.control(control_ids::printer_box);
    ASSERT_TRUE(wait_until([&] { return SendMessageW(box, CB_GETCURSEL, 0, 0) == 0; }, 10s));
    wchar_t first[64] = {};
    SendMessageW(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, L"USB");
    EXPECT_EQ(program.text(control_ids::first_label + 5), L"Printer:");
    EXPECT_FALSE(IsWindowVisible(program.control(control_ids::speed_box)));
    const LRESULT listed = item_count(box);
    {
        SCOPED_TRACE("a serial port plugged in and out shows without opening the list");
        {
            const SerialPortListed port(L"COM41");
            announce_serial_port(program.window(), DBT_DEVICEARRIVAL, L"COM41");
            EXPECT_TRUE(wait_until([&] { return lists(box, L"Serial: COM41"); }));
            EXPECT_EQ(item_count(box), listed + 1);
        }
        announce_serial_port(program.window(), DBT_DEVICEREMOVECOMPLETE, L"COM41");
        EXPECT_TRUE(wait_until([&] { return !lists(box, L"Serial: COM41"); }));
        EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
    }
    {
        SCOPED_TRACE("a new reading waits while the list is open");
        const SerialPortListed port(L"COM42");
        // Opening the list reads it again, and so does the port's arrival.
        SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
        announce_serial_port(program.window(), DBT_DEVICEARRIVAL, L"COM42");
        // Time for both readings to come (a pause: nothing may change in it).
        std::this_thread::sleep_for(std::chrono::milliseconds(scaled_milliseconds(500)));
        EXPECT_EQ(item_count(box), listed);
        SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_TRUE(wait_until([&] { return lists(box, L"Serial: COM42"); }));
        EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), 0);
    }
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(program.driver_log().rfind("uniOpenUsb ", 0), 0u) << program.driver_log();
}

// Beside a library that can open a chosen USB printer, with a serial port and no USB
// printer (Windows names none): nothing is chosen, and the row and a click say what
// is the case rather than ask to choose among printers.
TEST(WindowTest, ASerialPortAndNoUsbPrinterSaySoInTheRowAndOnAClick) {
    const SerialPortListed port(L"COM43");
    ProgramWindow program({}, "console-row");
    ASSERT_NE(program.window(), nullptr);
    const HWND box = program.control(control_ids::printer_box);
    ASSERT_TRUE(wait_until([&] { return lists(box, L"Serial: COM43"); }, 10s));
    EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), CB_ERR);
    // The row's cue banner (the core's placeholder, tested there) is not marshalled
    // for another process to read; the click's box is.
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    Box shown;
    ASSERT_TRUE(program.take_box(shown));
    EXPECT_EQ(shown.text,
              L"No USB printer is connected: connect one and switch it on, or "
              L"choose the serial port the printer is on.");
    EXPECT_TRUE(logged_calls(program.driver_log()).empty()) << program.driver_log();
}

// Wine has no WLAN service: the SSID's list stays empty, opening it changes nothing,
// and the text typed is what is sent.
TEST(WindowTest, SsidListIsEmptyWithoutAWlanServiceAndTheTextIsSent) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    const HWND box = program.control(control_ids::ssid_entry);
    program.set_text(control_ids::ssid_entry, L"Off");
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(scaled_milliseconds(500)));
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(program.text(control_ids::ssid_entry), L"Off");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_NE(program.driver_log().find(hex("WLAN SSID \"Off\"\r\n")), std::string::npos)
        << program.driver_log();
}

// The system folder's wlanapi.dll is the test's own (fake_wlanapi.dll, beside the test)
// while this lives; the one that was there comes back after. Unless told otherwise,
// Wine loads a library put there, not its own, for every program of the prefix: the
// window_wlan_test entry, which runs this test alone, has Wine take it
// (WINEDLLOVERRIDES wlanapi=n), and the entries of the other window tests have Wine
// take its own whatever the folder holds (wlanapi=b). Wine reads WINEDLLOVERRIDES from
// the environment it was started in, not from the one a program is given here.
class FakeWlanApiInstalled {
  public:
    FakeWlanApiInstalled() {
        wchar_t system[MAX_PATH] = {};
        GetSystemDirectoryW(system, MAX_PATH);
        // A 32-bit process's system folder is the prefix's 32-bit one (syswow64).
        installed_ = std::filesystem::path(system) / "wlanapi.dll";
        const auto fake = shared_library::executable_directory() / "fake_wlanapi.dll";
        kept_ = shared_library::executable_directory() / "wlanapi-before-window-test.dll";
        // After a run that could not put the one before back, the copy kept then is it.
        const bool is_fake =
            std::filesystem::exists(installed_) && read_file(installed_) == read_file(fake);
        had_one_ = is_fake || CopyFileW(installed_.c_str(), kept_.c_str(), FALSE) != FALSE;
        const BOOL copied = CopyFileW(fake.c_str(), installed_.c_str(), FALSE);
        const DWORD error = GetLastError();
        EXPECT_NE(copied, FALSE) << "cannot put " << fake << " in the system folder: error "
                                 << error;
    }
    // Once no program of the test has the library loaded any more: until then Windows
    // refuses to write over it.
    ~FakeWlanApiInstalled() {
        EXPECT_TRUE(wait_until([this] {
            return had_one_ ? CopyFileW(kept_.c_str(), installed_.c_str(), FALSE) != FALSE
                            : DeleteFileW(installed_.c_str()) != FALSE;
        })) << "cannot put back "
            << installed_ << ": error " << GetLastError();
    }
    FakeWlanApiInstalled(const FakeWlanApiInstalled&) = delete;
    FakeWlanApiInstalled& operator=(const FakeWlanApiInstalled&) = delete;

  private:
    std::filesystem::path installed_;
    std::filesystem::path kept_;
    bool had_one_ = false;
};

// A WLAN service that sees "Shop", then also "Back office" (the test's own WLAN API):
// the list shows the first reading, keeps it while it is open although the reading its
// opening started has come, and shows that one once it closes; the text stays as typed.
TEST(WindowWlanTest, SsidListKeepsItsNetworksWhileOpenAndShowsTheNewReadingOnceClosed) {
    const FakeWlanApiInstalled wlan_api;
    const auto readings_log = shared_library::executable_directory() / "wlan-readings.log";
    std::filesystem::remove(readings_log);
    const auto readings = [&] {
        const std::string log = read_file(readings_log);
        return std::count(log.begin(), log.end(), '\n');
    };
    ProgramWindow program(Environment{{L"FAKE_WLANAPI_LOG", readings_log.wstring()}});
    ASSERT_NE(program.window(), nullptr);
    const HWND box = program.control(control_ids::ssid_entry);
    ASSERT_TRUE(wait_until([&] { return item_count(box) == 1; }))
        << "the first reading never showed; readings: " << readings();
    EXPECT_TRUE(lists(box, L"Shop"));
    EXPECT_EQ(readings(), 1);
    program.set_text(control_ids::ssid_entry, L"Sh");
    // Opening the list reads it again.
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(wait_until([&] { return readings() >= 2; }));
    // Time for that reading to reach the window (a pause: nothing may change in it).
    std::this_thread::sleep_for(std::chrono::milliseconds(scaled_milliseconds(500)));
    EXPECT_EQ(item_count(box), 1);
    EXPECT_FALSE(lists(box, L"Back office"));
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_TRUE(wait_until([&] { return item_count(box) == 2; }));
    EXPECT_TRUE(lists(box, L"Shop"));
    EXPECT_TRUE(lists(box, L"Back office"));
    EXPECT_EQ(readings(), 2);
    EXPECT_EQ(program.text(control_ids::ssid_entry), L"Sh");
}

// A library that exports its functions only as _name@N, as Microsoft's tools make
// them without a module-definition file, serves the program all the same.
TEST(WindowTest, DecoratedExportsAreFound) {
    ProgramWindow program({}, "window-decorated");
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(program.status().rfind(L"Sent to the printer at ", 0), 0u);
    const std::string log = program.driver_log();
    EXPECT_EQ(log.rfind("uniOpenUsb ", 0), 0u) << log;
    EXPECT_NE(log.find("\nuniWrite handle=7 count=94 "), std::string::npos) << log;
    EXPECT_NE(log.find("\nuniClose handle=7 "), std::string::npos) << log;
}

// The console program, as a shell or a script runs it: a passphrase through a pipe on
// standard input, the output in a file, the exit status seen by the caller.
struct ConsoleRun {
    DWORD exit_code = 0xFFFFFFFF;
    std::string output;
    std::string driver_log;
};

// The console program started with a passphrase through a pipe on standard input; its
// end is waited for by `finish`. The program in `folder_name` (a folder beside this
// test's), or in this test's own.
class ConsoleProgram {
  public:
    ConsoleProgram(const std::wstring& arguments, const std::string& input,
                   const Environment& environment = {},
                   const std::filesystem::path& working_folder = {},
                   const char* folder_name = nullptr) {
        static int runs = 0;
        const int run = ++runs;
        const auto folder =
            folder_name == nullptr
                ? shared_library::executable_directory()
                : shared_library::executable_directory().parent_path() / folder_name;
        log_ = files_of_this_process() / ("console-calls-" + std::to_string(run) + ".log");
        out_ = files_of_this_process() / ("console-output-" + std::to_string(run) + ".txt");
        std::filesystem::remove(log_);
        SetEnvironmentVariableW(L"TAVROLINK_FAKE_LOG", log_.wstring().c_str());
        for (const auto& [name, value] : environment) {
            SetEnvironmentVariableW(name.c_str(), value.c_str());
        }
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE output = CreateFileW(out_.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        HANDLE read_end = nullptr;
        HANDLE write_end = nullptr;
        CreatePipe(&read_end, &write_end, &inherit, 0);
        SetHandleInformation(write_end, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = read_end;
        startup.hStdOutput = output;
        startup.hStdError = output;
        std::wstring command =
            L"\"" + (folder / L"wifi-setting-tool.com").wstring() + L"\" " + arguments;
        const BOOL started = CreateProcessW(
            nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
            (working_folder.empty() ? folder : working_folder).c_str(), &startup, &process_);
        CloseHandle(read_end);
        CloseHandle(output);
        for (const auto& [name, value] : environment) {
            SetEnvironmentVariableW(name.c_str(), nullptr);
        }
        if (!started) {
            ADD_FAILURE() << "cannot start the console program: error " << GetLastError();
            process_ = {};
            CloseHandle(write_end);
            return;
        }
        DWORD written = 0;
        WriteFile(write_end, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
        CloseHandle(write_end);
    }
    ~ConsoleProgram() {
        if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 1);
            close();
        }
    }
    ConsoleProgram(const ConsoleProgram&) = delete;
    ConsoleProgram& operator=(const ConsoleProgram&) = delete;

    bool running() const {
        return process_.hProcess != nullptr &&
               WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
    }
    std::string driver_log() const { return read_file(log_); }

    ConsoleRun finish() {
        ConsoleRun result;
        if (process_.hProcess == nullptr) {
            return result;
        }
        EXPECT_EQ(WaitForSingleObject(process_.hProcess, scaled_milliseconds(30000)),
                  WAIT_OBJECT_0);
        GetExitCodeProcess(process_.hProcess, &result.exit_code);
        close();
        result.output = read_file(out_);
        result.driver_log = read_file(log_);
        return result;
    }

  private:
    void close() {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = {};
    }

    std::filesystem::path log_;
    std::filesystem::path out_;
    PROCESS_INFORMATION process_{};
};

ConsoleRun run_console_program(const std::wstring& arguments, const std::string& input,
                               const Environment& environment = {},
                               const std::filesystem::path& working_folder = {},
                               const char* folder_name = nullptr) {
    return ConsoleProgram(arguments, input, environment, working_folder, folder_name).finish();
}

TEST(ConsoleProgramTest, PipedPassphraseReachesTheDriver) {
    const std::string block =
        "WLAN SSID \"Caf\xC3\xA9\"\r\nWLAN WPA \"secret99\"\r\n"
        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
    // Started from another folder, whose planted library is not found.
    const ConsoleRun sent = run_console_program(
        L"--ssid Caf\u00e9 --password-stdin", "secret99\r\n",
        {{L"TAVROLINK_FAKE_LOADS", L"planted.dll"}}, working_folder_with_a_planted_library());
    EXPECT_EQ(sent.exit_code, 0u) << sent.output;
    EXPECT_EQ(sent.driver_log.rfind("LoadLibrary handle=0 count=0 com=planted.dll baudrate=0 "
                                    "bytes= result=0\nuniOpenUsb ",
                                    0),
              0u)
        << sent.driver_log;
    EXPECT_NE(sent.driver_log.find("uniWrite handle=7 count=" + std::to_string(block.size() + 1) +
                                   " com= baudrate=0 bytes=" + hex(block) + "00 "),
              std::string::npos)
        << sent.driver_log;
    EXPECT_NE(sent.driver_log.find("uniClose handle=7"), std::string::npos);
    EXPECT_NE(sent.output.find("Send succeed\nUSB: Sent to the printer at "), std::string::npos)
        << sent.output;
    EXPECT_EQ(sent.output.find("secret99"), std::string::npos);

    // --record: the file opened with the system's own calls, by a path outside the ANSI
    // code page, appended with one header for two runs; a folder refused before any send.
    const auto folder = files_of_this_process() / L"record-\u738b\u4f1f";
    std::filesystem::create_directories(folder);
    const auto record = folder / L"row.csv";
    for (const wchar_t* ip : {L"192.168.1.100", L"192.168.1.101"}) {
        const ConsoleRun recorded =
            run_console_program(L"--ssid Caf\u00e9 --password-stdin --ip " + std::wstring(ip) +
                                    L" --record \"" + record.wstring() + L"\"",
                                "secret99\r\n");
        EXPECT_EQ(recorded.exit_code, 0u) << recorded.output;
    }
    const std::string rows = read_file(record);
    EXPECT_EQ(rows.rfind("time,device,printer,serial number,IP address,", 0), 0u) << rows;
    EXPECT_EQ(rows.find("time,", 1), std::string::npos) << rows;
    EXPECT_NE(rows.find(",192.168.1.100,255.255.255.0,192.168.1.1,Caf\xC3\xA9,sent,,not watched: "
                        "no --wait\r\n"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find(",192.168.1.101,"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("secret99"), std::string::npos) << rows;
    const ConsoleRun folder_refused = run_console_program(
        L"--ssid Shop --password-stdin --record \"" + folder.wstring() + L"\"", "secret99\r\n");
    EXPECT_EQ(folder_refused.exit_code, 2u) << folder_refused.output;
    EXPECT_EQ(folder_refused.driver_log, "");
    EXPECT_NE(folder_refused.output.find(": it is a folder; nothing was sent"), std::string::npos)
        << folder_refused.output;
    std::filesystem::remove_all(folder);

    const ConsoleRun refused = run_console_program(L"--ssid Shop --password-stdin", "secret99\r\n",
                                                   {{L"TAVROLINK_FAKE_WRITE_RESULT", L"0"}});
    EXPECT_EQ(refused.exit_code, 1u) << refused.output;
    EXPECT_NE(refused.output.find("USB: Not sent (192.168.1.100): the printer did not take the "
                                  "settings (is it connected and switched on?)"),
              std::string::npos)
        << refused.output;

    const ConsoleRun usage = run_console_program(L"--ssid Shop --password secret99", "");
    EXPECT_EQ(usage.exit_code, 2u) << usage.output;
    EXPECT_EQ(usage.driver_log, "");
    EXPECT_EQ(usage.output.rfind("wifi-setting-tool: the passphrase is never taken", 0), 0u)
        << usage.output;
}

// The help the way Windows programs are asked for it.
TEST(ConsoleProgramTest, SlashQuestionMarkShowsTheHelp) {
    const ConsoleRun help = run_console_program(L"/?", "");
    EXPECT_EQ(help.exit_code, 0u) << help.output;
    EXPECT_EQ(help.output.rfind("Usage: wifi-setting-tool --ssid NAME ", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("\n  -h, --help "), std::string::npos) << help.output;
    EXPECT_EQ(help.driver_log, "");
}

// The console program started in a console of this test's own, as from cmd: standard
// input and standard error are the console, standard output a file. Keys are typed into
// the console's input as a keyboard would; what the console shows is read back.
class ConsoleSession {
  public:
    ConsoleSession() {
        // The test's own standard handles stay what they were (a pipe to ctest).
        for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
            saved_handles_.push_back(GetStdHandle(which));
        }
        FreeConsole();
        if (!AllocConsole()) {
            ADD_FAILURE() << "no console could be made: error " << GetLastError();
            return;
        }
        // Ctrl+C reaches every process of the console: this test takes it and goes on.
        SetConsoleCtrlHandler(ignore_break, TRUE);
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        input_ =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inherit, OPEN_EXISTING, 0, nullptr);
        screen_ =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        GetConsoleMode(input_, &mode_before_);
    }
    ~ConsoleSession() {
        if (process_.hProcess != nullptr) {
            if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
                TerminateProcess(process_.hProcess, 1);
            }
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
        CloseHandle(input_);
        CloseHandle(screen_);
        SetConsoleCtrlHandler(ignore_break, FALSE);
        FreeConsole();
        const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
        for (std::size_t index = 0; index < saved_handles_.size(); ++index) {
            SetStdHandle(which[index], saved_handles_[index]);
        }
    }
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    bool start(const std::wstring& arguments) {
        static int runs = 0;
        const auto folder = shared_library::executable_directory();
        const std::string run = std::to_string(++runs);
        log_ = folder / ("typed-calls-" + run + ".log");
        out_ = folder / ("typed-output-" + run + ".txt");
        std::filesystem::remove(log_);
        SetEnvironmentVariableW(L"TAVROLINK_FAKE_LOG", log_.wstring().c_str());
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE output = CreateFileW(out_.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                    &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input_;
        startup.hStdOutput = output;
        startup.hStdError = screen_;
        std::wstring command =
            L"\"" + (folder / L"wifi-setting-tool.com").wstring() + L"\" " + arguments;
        const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, folder.c_str(), &startup, &process_);
        CloseHandle(output);
        if (!started) {
            ADD_FAILURE() << "cannot start the console program: error " << GetLastError();
        }
        return started != FALSE;
    }

    // Everything the console shows, its lines run together.
    std::wstring screen() const {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen_, &info);
        std::wstring text(static_cast<std::size_t>(info.dwSize.X) * (info.dwCursorPosition.Y + 1),
                          L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen_, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                    &read);
        text.resize(read);
        return text;
    }
    bool shows(const std::wstring& part) const {
        return wait_until([&] { return screen().find(part) != std::wstring::npos; });
    }
    bool echoes() const {
        DWORD mode = 0;
        GetConsoleMode(input_, &mode);
        return (mode & ENABLE_ECHO_INPUT) != 0;
    }
    DWORD mode() const {
        DWORD mode = 0;
        GetConsoleMode(input_, &mode);
        return mode;
    }
    DWORD mode_before() const { return mode_before_; }

    void type(const std::wstring& keys) const {
        for (const wchar_t key : keys) {
            INPUT_RECORD press[2]{};
            for (int index = 0; index < 2; ++index) {
                press[index].EventType = KEY_EVENT;
                press[index].Event.KeyEvent.bKeyDown = index == 0;
                press[index].Event.KeyEvent.wRepeatCount = 1;
                press[index].Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
                press[index].Event.KeyEvent.uChar.UnicodeChar = key;
            }
            DWORD written = 0;
            WriteConsoleInputW(input_, press, 2, &written);
        }
    }

    bool wait_for_exit(DWORD& status) const {
        if (WaitForSingleObject(process_.hProcess, scaled_milliseconds(30000)) != WAIT_OBJECT_0) {
            return false;
        }
        GetExitCodeProcess(process_.hProcess, &status);
        return true;
    }
    std::string driver_log() const { return read_file(log_); }
    std::string output() const { return read_file(out_); }

  private:
    static BOOL WINAPI ignore_break(DWORD) { return TRUE; }

    std::vector<HANDLE> saved_handles_;
    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    DWORD mode_before_ = 0;
    PROCESS_INFORMATION process_{};
    std::filesystem::path log_;
    std::filesystem::path out_;
};

// A passphrase typed in the console: a prompt, no echo, the console's mode back at the
// end, and the passphrase sent as typed.
TEST(ConsoleProgramTest, APassphraseTypedInTheConsoleIsAskedForAndNotShown) {
    ConsoleSession console;
    ASSERT_TRUE(console.start(L"--ssid Shop --password-stdin"));
    ASSERT_TRUE(console.shows(L"Passphrase for Shop: ")) << utf8_from_wide(console.screen());
    EXPECT_FALSE(console.echoes());
    console.type(L"secret99\r");
    DWORD status = 1;
    ASSERT_TRUE(console.wait_for_exit(status));
    EXPECT_EQ(status, 0u) << console.output();
    EXPECT_EQ(console.screen().find(L"secret99"), std::wstring::npos)
        << utf8_from_wide(console.screen());
    EXPECT_EQ(console.mode(), console.mode_before());
    const std::string block =
        "WLAN SSID \"Shop\"\r\nWLAN WPA \"secret99\"\r\n"
        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
    EXPECT_NE(console.driver_log().find(" bytes=" + hex(block) + "00 "), std::string::npos)
        << console.driver_log();
    EXPECT_NE(console.output().find("USB: Sent to the printer at "), std::string::npos)
        << console.output();
    EXPECT_EQ(console.output().find("secret99"), std::string::npos) << console.output();
}

// Ctrl+C at the prompt ends the program with the console's mode as it was, and nothing
// sent.
TEST(ConsoleProgramTest, CtrlCAtThePromptLeavesTheConsoleAsItWas) {
    ConsoleSession console;
    ASSERT_TRUE(console.start(L"--ssid Shop --password-stdin"));
    ASSERT_TRUE(console.shows(L"Passphrase for Shop: ")) << utf8_from_wide(console.screen());
    console.type(L"sec");
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    DWORD status = 0;
    ASSERT_TRUE(console.wait_for_exit(status));
    EXPECT_EQ(console.mode(), console.mode_before());
    EXPECT_EQ(console.driver_log(), "");
    EXPECT_EQ(console.screen().find(L"sec"), std::wstring::npos)
        << utf8_from_wide(console.screen());
    EXPECT_EQ(console.output().find("Sent to the printer"), std::string::npos) << console.output();
}

// A write that takes 4 s is slow, not stuck: the default limit lets it finish.
TEST(ConsoleProgramTest, ASlowWriteInsideTheDefaultTimeoutIsSent) {
    const ConsoleRun slow = run_console_program(L"--ssid Shop --password-stdin", "secret99\n",
                                                {{L"TAVROLINK_FAKE_WRITE_DELAY", L"4"}});
    EXPECT_EQ(slow.exit_code, 0u) << slow.output;
    EXPECT_EQ(logged_calls(slow.driver_log),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite-delay", "uniWrite", "uniClose"}));
    EXPECT_NE(slow.output.find("Send succeed\nUSB: Sent to the printer at "), std::string::npos)
        << slow.output;
}

// A write that would take an hour, on the first of two printers (beside a double that
// can open a chosen one): given up after --timeout, the second printer untouched, exit
// status 1, and the process gone while the call is still inside its hour.
TEST(ConsoleProgramTest, ADriverLibraryThatDoesNotReturnIsGivenUpAfterTheTimeout) {
    const auto start = std::chrono::steady_clock::now();
    const ConsoleRun stuck = run_console_program(
        L"--ssid Shop --password-stdin --timeout 3 --ip 192.168.1.100 --consecutive "
        L"--device usb/lp0 --device usb/lp1",
        "secret99\n", {{L"TAVROLINK_FAKE_WRITE_DELAY", L"3600"}}, {}, "console-row");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(stuck.exit_code, 1u) << stuck.output;
    EXPECT_EQ(logged_calls(stuck.driver_log),
              (std::vector<std::string>{"uniOpenUsbDevice", "uniWrite-delay"}));
    EXPECT_NE(stuck.driver_log.find(" com=usb/lp0 "), std::string::npos) << stuck.driver_log;
    EXPECT_TRUE(stuck.output.ends_with(
        "usb/lp0: Not sent (192.168.1.100): the driver library did not return within 3 s\n"
        "usb/lp1: Not sent (192.168.1.101): not tried, since the driver library did not return "
        "for usb/lp0\n"))
        << stuck.output;
}

// The same row whose first close does not return after a good write: its line says
// that the printer took the settings and that the close did not return; the second
// printer is not tried, and the run ends at once with status 1.
TEST(ConsoleProgramTest, ACloseThatDoesNotReturnAfterAGoodWriteSaysThePrinterTookIt) {
    const auto start = std::chrono::steady_clock::now();
    const ConsoleRun stuck = run_console_program(
        L"--ssid Shop --password-stdin --timeout 3 --ip 192.168.1.100 --consecutive "
        L"--device usb/lp0 --device usb/lp1",
        "secret99\n", {{L"TAVROLINK_FAKE_CLOSE_DELAY", L"3600"}}, {}, "console-row");
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(stuck.exit_code, 1u) << stuck.output;
    EXPECT_EQ(logged_calls(stuck.driver_log),
              (std::vector<std::string>{"uniOpenUsbDevice", "uniWrite", "uniClose-delay"}));
    EXPECT_EQ(stuck.output.find("Not sent (192.168.1.100)"), std::string::npos) << stuck.output;
    EXPECT_NE(stuck.output.find("Send succeed\nusb/lp0: Sent to the printer at "),
              std::string::npos)
        << stuck.output;
    EXPECT_TRUE(stuck.output.ends_with(
        " (192.168.1.100). The driver library did not return from closing the connection within "
        "3 s.\n"
        "usb/lp1: Not sent (192.168.1.101): not tried, since the driver library did not return "
        "for usb/lp0\n"))
        << stuck.output;
}

}  // namespace

// The watch for the printer on the network, inside the test network
// (tests/network/test_network.py, this computer at 192.168.1.10/24, its default route
// through the printers' side), ordered over Winsock; the window's watch shortened to
// 3 s by the test-only setting. Skipped elsewhere.
namespace test_network {

bool available() {
    return std::getenv("TEST_NETWORK_CONTROL") != nullptr;
}

std::string order(const std::string& line) {
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    const std::string where = std::getenv("TEST_NETWORK_CONTROL");
    const auto colon = where.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(std::stoi(where.substr(colon + 1))));
    inet_pton(AF_INET, where.substr(0, colon).c_str(), &address.sin_addr);
    const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    std::string answer;
    if (started &&
        connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string sent = line + "\n";
        send(connection, sent.data(), static_cast<int>(sent.size()), 0);
        char byte = 0;
        while (recv(connection, &byte, 1, 0) == 1 && byte != '\n') {
            answer += byte;
        }
    }
    closesocket(connection);
    EXPECT_FALSE(answer.empty() || answer.rfind("error", 0) == 0) << line << ": " << answer;
    return answer;
}

int connections(const std::string& address) {
    return std::atoi(order("connections " + address).c_str());
}

}  // namespace test_network

// Each program start costs about a minute under emulation: one window for every case.
TEST(WindowWatchTest, JoiningNeverAnsweringAnsweringBeforeOffTheNetworkAndAClose) {
    if (!test_network::available()) {
        GTEST_SKIP() << "only inside tests/network/test_network.py";
    }
    ProgramWindow program(Environment{{L"WIFI_SETTING_TOOL_TEST_WATCH", L"3"}});
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ssid_entry, L"Office");
    program.set_text(control_ids::password_entry, L"hunter2secret");
    const auto status_has = [&program](const std::wstring& part) {
        return wait_until([&] { return program.status().find(part) != std::wstring::npos; }, 120s);
    };

    // The printer joins during the watch.
    program.click();
    ASSERT_TRUE(status_has(L"\nWaiting for 192.168.1.100 to answer on the network\u2026 "))
        << program.status().size();
    test_network::order("join 192.168.1.100");
    EXPECT_TRUE(status_has(L"\n192.168.1.100 answers on the network ("));
    EXPECT_EQ(program.status().rfind(L"Sent to the printer at ", 0), 0u);

    // The next printer never answers; a new click ended nothing it still needed.
    program.set_text(control_ids::ip_entry, L"192.168.1.101");
    program.click();
    EXPECT_TRUE(status_has(L"\n192.168.1.101 did not answer within 3 s: check the network name"));

    // Something answers already: asked about, and No sends nothing.
    test_network::order("refuse 192.168.1.102");
    program.set_text(control_ids::ip_entry, L"192.168.1.102");
    const auto writes = [&program] {
        const std::string log = program.driver_log();
        std::size_t count = 0;
        for (auto at = log.find("uniWrite"); at != std::string::npos;
             at = log.find("uniWrite", at + 1)) {
            ++count;
        }
        return count;
    };
    const std::size_t written = writes();
    program.click();
    ASSERT_TRUE(program.answer_question(false));
    EXPECT_EQ(writes(), written);

    // Off this computer's network: said once, and nothing looked at.
    test_network::order("join 10.20.0.5");
    program.set_text(control_ids::ip_entry, L"10.20.0.5");
    program.set_text(control_ids::gateway_entry, L"10.20.0.1");
    program.click();
    EXPECT_TRUE(status_has(
        L"\nThis computer is not on 10.20.0.0/24 and cannot see whether the printer joins."));
    EXPECT_EQ(test_network::connections("10.20.0.5"), 0);

    // A close while the watch looks at a silent address: the program ends.
    program.set_text(control_ids::ip_entry, L"192.168.1.103");
    program.set_text(control_ids::gateway_entry, L"192.168.1.1");
    program.click();
    ASSERT_TRUE(status_has(L"\nWaiting for 192.168.1.103"));
    program.close_and_read_output();
    for (const char* address : {"192.168.1.100", "192.168.1.102", "10.20.0.5"}) {
        test_network::order(std::string("leave ") + address);
    }
}

TEST(ConsoleWaitTest, ExitsWith0WhenThePrinterJoinsAnd3WhenItDoesNot) {
    if (!test_network::available()) {
        GTEST_SKIP() << "only inside tests/network/test_network.py";
    }
    const ConsoleRun silent =
        run_console_program(L"--ssid Shop --password-stdin --wait 2", "secret99\r\n");
    EXPECT_EQ(silent.exit_code, 3u) << silent.output;
    EXPECT_NE(silent.output.find("\nUSB: 192.168.1.100 did not answer within 2 s: "),
              std::string::npos)
        << silent.output;

    // The printer joins once the library has closed its connection: watched from here,
    // not from a thread of the test's own, which qemu-i386 has been seen to fault in
    // Wine's start of it.
    ConsoleProgram joining(L"--ssid Shop --password-stdin --wait 60", "secret99\r\n");
    EXPECT_TRUE(wait_until(
        [&] {
            return !joining.running() || joining.driver_log().find("uniClose") != std::string::npos;
        },
        60s))
        << joining.driver_log();
    test_network::order("join 192.168.1.100");
    const ConsoleRun joined = joining.finish();
    EXPECT_EQ(joined.exit_code, 0u) << joined.output;
    EXPECT_NE(joined.output.find("\nUSB: 192.168.1.100 answers on the network ("),
              std::string::npos)
        << joined.output;
    test_network::order("leave 192.168.1.100");

    // On a network this computer has no address in (reached by its default route): a
    // printer not seen there is said to be out of sight, not blamed on the passphrase.
    const ConsoleRun outside = run_console_program(
        L"--ssid Shop --password-stdin --ip 10.20.0.5 --gateway 10.20.0.1 --wait 2",
        "secret99\r\n");
    EXPECT_EQ(outside.exit_code, 3u) << outside.output;
    EXPECT_NE(outside.output.find("\nUSB: This computer is not on 10.20.0.0/24 and cannot see "
                                  "whether the printer joins.\n"),
              std::string::npos)
        << outside.output;
    EXPECT_EQ(outside.output.find("passphrase"), std::string::npos) << outside.output;
}
