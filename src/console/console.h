// The console services every screen uses: the cell screen with its write
// position and colours, keys in the two-character form, the hot keys F1, F3
// and F9, the beep, and the mouse driver's calls. Screen code never sees the
// terminal behind it.
#ifndef HALVERO_CONSOLE_CONSOLE_H_
#define HALVERO_CONSOLE_CONSOLE_H_

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/cell_screen.h"
#include "console/colours.h"
#include "console/keys.h"
#include "console/terminal.h"

namespace halvero {

// Thrown to end the program (END, F3, F9); main restores the terminal and
// exits with code 0.
struct ProgramEnd {};

enum class HotKey { kF1, kF3, kF9 };

// Nearest whole number, an exact half going to the even neighbour: computed
// screen positions (centring) use it.
int RoundHalfEven(double value);

class Console {
 public:
  explicit Console(Terminal& terminal);

  // Screen.
  void SetTextWidth(int columns);
  void SetColours(int foreground, int background);
  void SetColours(ColourPair colours) { SetColours(colours.fg, colours.bg); }
  void Locate(int row, int column);
  void HideCursor() {}  // the text cursor is never shown
  void ClearScreen();
  void WriteText(std::string_view text);
  void WriteLine(std::string_view text);
  void WriteNumber(double value);
  void WriteNumberLine(double value);
  // Locate + SetColours + WriteText in one call, the common drawing step.
  void WriteAt(int row, int column, int foreground, int background,
               std::string_view text);

  const CellScreen& screen() const { return screen_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  int row() const { return row_; }
  int column() const { return column_; }

  // Keyboard. ReadKey returns "" when nothing is waiting; it blocks briefly
  // in the terminal while idle so that screen loops cost no CPU. Mouse
  // reports that nobody asked for with MouseStatus since the last ReadKey
  // are dropped, so a loop that reads only keys never finds the queue busy
  // with a click it will not take and spins.
  std::string ReadKey();
  std::string WaitKey();
  void SetHotKey(HotKey key, std::function<void()> handler);
  void ArmHotKey(HotKey key);
  void DisarmHotKey(HotKey key);
  bool IsArmed(HotKey key) const;
  // Runs the handler of an armed hot key pressed since the last look at the
  // keyboard; long operations call it between their steps.
  void ServiceHotKeys();
  // Whether ServiceHotKeys has something to act on: an armed hot key
  // pressed, or a signal (or the terminal gone) that ends the program. Acts
  // on nothing and throws nothing, so that a wait inside a library can ask.
  bool HotKeyOrEndWaiting();

  void Beep();
  void Pause(int milliseconds);
  // Pushes the screen to the terminal now (normally done before waiting).
  void Flush();

  // Colours 7 on 0, clear, and end the program.
  [[noreturn]] void EndProgram();

  // The mouse driver's calls over the terminal's mouse reports: a 640 x 200
  // pixel grid, 8 x 8 pixels to a cell.
  void MouseCall(int& m1, int& m2, int& m3, int& m4);
  void MouseReset(int& result);
  void MouseShow();
  void MouseHide();
  void MouseStatus(int& left, int& right, int& x, int& y);
  void MouseLimits(int left, int top, int right, int bottom);
  void MouseSensitivity(int& horizontal, int& vertical);
  bool MouseVisible() const { return mouse_counter_ == 0; }
  int mouse_horizontal_ratio() const { return mouse_ratio_h_; }
  int mouse_vertical_ratio() const { return mouse_ratio_v_; }

 private:
  struct HotKeySlot {
    std::function<void()> handler;
    bool armed = false;
  };
  HotKeySlot& Slot(HotKey key) { return hot_keys_[static_cast<int>(key)]; }
  const HotKeySlot& Slot(HotKey key) const {
    return hot_keys_[static_cast<int>(key)];
  }
  // Takes at most one terminal event into the key or mouse queue, so keys
  // and clicks keep the order they were made in.
  void PumpOne(int timeout_ms);
  bool RunIfHotKey(const std::string& key);
  std::deque<std::string>::iterator ArmedHotKeyQueued();
  void PutChar(unsigned char ch);
  void NewLine();
  void ClampPointer(int& x, int& y) const;

  Terminal& terminal_;
  CellScreen screen_;
  int fg_ = 7;
  int bg_ = 0;
  int row_ = 1;
  int column_ = 1;
  std::deque<std::string> keys_;
  HotKeySlot hot_keys_[3];

  std::deque<InputEvent> mouse_events_;
  bool mouse_asked_ = false;  // MouseStatus ran since the last ReadKey
  bool mouse_present_ = false;
  int mouse_counter_ = -1;  // 0 = pointer visible
  bool left_down_ = false;
  bool right_down_ = false;
  int mouse_x_ = 0;
  int mouse_y_ = 0;
  int limit_left_ = 0;
  int limit_right_ = 639;
  int limit_top_ = 0;
  int limit_bottom_ = 199;
  int mouse_ratio_h_ = 8;
  int mouse_ratio_v_ = 16;
};

}  // namespace halvero

#endif  // HALVERO_CONSOLE_CONSOLE_H_
