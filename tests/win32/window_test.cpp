// Starts the real program beside the recording driver library and works its window
// from outside, as an operator's keys and clicks would, then reads what reached the
// library (its log file) and what the program wrote to its console.
// Winsock 2 before windows.h, which would bring the first Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "control_ids.hpp"
#include "hex.hpp"
#include "shared_library.hpp"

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

class ProgramWindow {
  public:
    // The program in `folder` (a folder below this test's), or in this test's own.
    explicit ProgramWindow(const Environment& environment = {}, const char* folder_name = nullptr) {
        // Files of their own for each run: an earlier program's handles may still be
        // closing when the next one starts.
        static int runs = 0;
        const std::string run = std::to_string(++runs);
        const auto folder =
            folder_name == nullptr
                ? shared_library::executable_directory()
                : shared_library::executable_directory().parent_path() / folder_name;
        log_ = folder / ("driver-calls-" + run + ".log");
        out_ = folder / ("program-output-" + run + ".txt");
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
        const BOOL started =
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                           nullptr, folder.wstring().c_str(), &startup, &process_);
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

    // The question "Check the settings", once it shows; it is answered Yes or No.
    bool answer_question(bool yes) const {
        HWND found = nullptr;
        if (!wait_until([&] {
                return (found = find_window(L"Check the settings", L"#32770")) != nullptr;
            })) {
            return false;
        }
        PostMessageW(found, WM_COMMAND, yes ? IDYES : IDNO, 0);
        return true;
    }

    std::wstring text(int id) const { return text_of(control(id)); }
    std::wstring status() const { return text(control_ids::status_line); }
    // Until the status line shows how the send ended.
    bool wait_until_sent() const {
        return wait_until([this] {
            const std::wstring now = status();
            return !now.empty() && now != L"Sending\u2026" &&
                   now != L"\u6b63\u5728\u53d1\u9001\u2026";
        });
    }

    std::string driver_log() const { return read_file(log_); }
    // Everything the program wrote to its console; closes the program first.
    std::string close_and_read_output() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(process_.hProcess, scaled_milliseconds(20000)),
                  WAIT_OBJECT_0);
        window_ = nullptr;
        return read_file(out_);
    }

  private:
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
              L"Items must not contain broken characters (text that is no valid Unicode)!");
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
    std::this_thread::sleep_for(300ms);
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

TEST(WindowTest, CompleteFormReachesTheDriver) {
    ProgramWindow program;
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
    std::string open, write, close, extra;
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
    std::this_thread::sleep_for(500ms);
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
    EXPECT_EQ(program.status(), L"Not sent: the printer did not take the settings");
    EXPECT_NE(program.driver_log().find("uniClose"), std::string::npos);
    const std::string output = program.close_and_read_output();
    EXPECT_EQ(output.find("Send succeed"), std::string::npos) << output;
}

TEST(WindowTest, WindowAnswersWhileAWriteIsHeldAndClosesAfterIt) {
    const auto hold = shared_library::executable_directory() / "hold-write";
    std::ofstream{hold};
    ProgramWindow program(Environment{{L"TAVROLINK_FAKE_HOLD", hold.wstring()}});
    ASSERT_NE(program.window(), nullptr);
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(wait_until([&] { return program.status() == L"Sending\u2026"; }));
    EXPECT_FALSE(IsWindowEnabled(program.control(control_ids::set_button)));
    // The window's thread still answers at once.
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(program.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer),
              0);
    // A close during the send waits for it.
    PostMessageW(program.window(), WM_CLOSE, 0, 0);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(IsWindow(program.window()));
    EXPECT_EQ(program.driver_log().find("uniWrite"), std::string::npos);

    std::filesystem::remove(hold);
    ASSERT_TRUE(wait_until([&] { return !IsWindow(program.window()); }));
    const std::string log = program.driver_log();
    EXPECT_NE(log.find("uniWrite"), std::string::npos) << log;
    EXPECT_NE(log.find("uniClose"), std::string::npos) << log;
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
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(program.driver_log(), "");
    EXPECT_TRUE(wait_until([&] { return program.has_focus(control_ids::ip_entry); }, 5s));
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
}

// The maker's library (here its recording double) cannot open a chosen USB printer:
// the printer row offers "USB", chosen, and the cycle is the one it always was.
TEST(WindowTest, PrinterRowOffersUsbWithTheMakersLibrary) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    const HWND box = program.control(control_ids::printer_box);
    ASSERT_TRUE(wait_until([&] { return SendMessageW(box, CB_GETCURSEL, 0, 0) == 0; }, 10s));
    wchar_t first[64] = {};
    SendMessageW(box, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, L"USB");
    EXPECT_EQ(program.text(control_ids::first_label + 5), L"Printer:");
    EXPECT_FALSE(IsWindowVisible(program.control(control_ids::speed_box)));
    program.set_text(control_ids::ssid_entry, L"Net");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_EQ(program.driver_log().rfind("uniOpenUsb ", 0), 0u) << program.driver_log();
}

// Wine has no WLAN service: the SSID's list stays empty, opening it changes nothing,
// and the text typed is what is sent.
TEST(WindowTest, SsidListIsEmptyWithoutAWlanServiceAndTheTextIsSent) {
    ProgramWindow program;
    ASSERT_NE(program.window(), nullptr);
    const HWND box = program.control(control_ids::ssid_entry);
    program.set_text(control_ids::ssid_entry, L"Off");
    SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
    std::this_thread::sleep_for(500ms);
    SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(SendMessageW(box, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(program.text(control_ids::ssid_entry), L"Off");
    program.set_text(control_ids::password_entry, L"secret99");
    program.click();
    ASSERT_TRUE(program.wait_until_sent());
    EXPECT_NE(program.driver_log().find(hex("WLAN SSID \"Off\"\r\n")), std::string::npos)
        << program.driver_log();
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

ConsoleRun run_console_program(const std::wstring& arguments, const std::string& input,
                               const Environment& environment = {}) {
    static int runs = 0;
    const std::string run = std::to_string(++runs);
    const auto folder = shared_library::executable_directory();
    const auto log = folder / ("console-calls-" + run + ".log");
    const auto out = folder / ("console-output-" + run + ".txt");
    SetEnvironmentVariableW(L"TAVROLINK_FAKE_LOG", log.wstring().c_str());
    for (const auto& [name, value] : environment) {
        SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(out.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.wstring().c_str(), &startup, &process);
    CloseHandle(read_end);
    CloseHandle(output);
    for (const auto& [name, value] : environment) {
        SetEnvironmentVariableW(name.c_str(), nullptr);
    }
    ConsoleRun result;
    if (!started) {
        ADD_FAILURE() << "cannot start the console program: error " << GetLastError();
        CloseHandle(write_end);
        return result;
    }
    DWORD written = 0;
    WriteFile(write_end, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(write_end);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, scaled_milliseconds(30000)), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &result.exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.output = read_file(out);
    result.driver_log = read_file(log);
    return result;
}

TEST(ConsoleProgramTest, PipedPassphraseReachesTheDriver) {
    const std::string block =
        "WLAN SSID \"Caf\xC3\xA9\"\r\nWLAN WPA \"secret99\"\r\n"
        "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
    const ConsoleRun sent =
        run_console_program(L"--ssid Caf\u00e9 --password-stdin", "secret99\r\n");
    EXPECT_EQ(sent.exit_code, 0u) << sent.output;
    EXPECT_NE(sent.driver_log.find("uniWrite handle=7 count=" + std::to_string(block.size() + 1) +
                                   " com= baudrate=0 bytes=" + hex(block) + "00 "),
              std::string::npos)
        << sent.driver_log;
    EXPECT_NE(sent.driver_log.find("uniClose handle=7"), std::string::npos);
    EXPECT_NE(sent.output.find("Send succeed\nUSB: Sent to the printer at "), std::string::npos)
        << sent.output;
    EXPECT_EQ(sent.output.find("secret99"), std::string::npos);

    const ConsoleRun refused = run_console_program(L"--ssid Shop --password-stdin", "secret99\r\n",
                                                   {{L"TAVROLINK_FAKE_WRITE_RESULT", L"0"}});
    EXPECT_EQ(refused.exit_code, 1u) << refused.output;
    EXPECT_NE(
        refused.output.find("USB: Not sent (192.168.1.100): the printer did not take the settings"),
        std::string::npos)
        << refused.output;

    const ConsoleRun usage = run_console_program(L"--ssid Shop --password secret99", "");
    EXPECT_EQ(usage.exit_code, 2u) << usage.output;
    EXPECT_EQ(usage.driver_log, "");
    EXPECT_EQ(usage.output.rfind("wifi-setting-tool: the passphrase is never taken", 0), 0u)
        << usage.output;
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

    // The printer joins once the library has closed its connection.
    std::atomic<bool> stop{false};
    // The second run's log, left by an earlier run of this test, must not say it yet.
    const auto log = shared_library::executable_directory() / "console-calls-2.log";
    std::filesystem::remove(log);
    std::thread printer([&stop, log] {
        while (!stop && read_file(log).find("uniClose") == std::string::npos) {
            Sleep(5);
        }
        if (!stop) {
            test_network::order("join 192.168.1.100");
        }
    });
    const ConsoleRun joined =
        run_console_program(L"--ssid Shop --password-stdin --wait 60", "secret99\r\n");
    stop = true;
    printer.join();
    EXPECT_EQ(joined.exit_code, 0u) << joined.output;
    EXPECT_NE(joined.output.find("\nUSB: 192.168.1.100 answers on the network ("),
              std::string::npos)
        << joined.output;
    test_network::order("leave 192.168.1.100");
}
