#pragma once

// The base of every dialog. A dialog opens over the current screen and
// shows a frozen picture of it as its background; its texts (strings, here)
// fly in when it is built, fly out when it goes, and a clickable string
// works as a button whose action runs once its press has faded. One string
// may stand for OK (Enter) and one for Cancel (Escape). The state tells the
// window's tick when the dialog has made way for a requested screen, and
// drives its closing: the screen underneath hears of the close, with a
// result, once the texts are gone.
//
// Dialogs are made once and activated again and again; each activation
// builds the contents afresh.

#include <cstdint>
#include <vector>

#include "engine/screen/engine.h"

class AClipString;
class OClipControl;
class OWindow;

struct DialogResult {
  static constexpr int Ok = 0;      // OK, Yes, Play, Continue
  static constexpr int Cancel = 1;  // Cancel, No
};

struct FramedState {
  static constexpr uint8_t Closing = 1;
  static constexpr uint8_t Open = 2;
  static constexpr uint8_t Finishing = 3;
  static constexpr uint8_t Leaving = 4;
  static constexpr uint8_t Left = 5;
};

class AFramedWnd : public OEngine {
 public:
  // Depth of the picture of the covered screen: behind everything else.
  static constexpr double kSnapshotDepth = 100.0;
  static constexpr int kBackgroundColour = 0xE6E6E6;
  static constexpr int kFixedTick = 30;

  AFramedWnd(OWindow* window, int x, int y, int width, int height, AClipString* title = nullptr,
             AClipString* ok = nullptr, AClipString* cancel = nullptr);
  ~AFramedWnd() override;

  void Tick(int elapsed) override;
  OClipControl* OnLButtonDown(int x, int y) override;
  OClipControl* OnLButtonUp(int x, int y) override;
  int OnKeyDown(int key, int shift) override;
  void OnButtonClick(OClipControl* control) override;
  void OnChildClosed(OEngine* child, int result) override;
  void Activate(OEngine** slot) override;
  // Starts the close: the texts fly out, and the dialog ends a few ticks
  // later with this result.
  void Close(int result) override;

  // Called once by the creator, right after construction.
  virtual bool Prepare();
  virtual void SetTitle(AClipString* s);
  virtual void OnOk() {}
  virtual void OnCancel() {}
  // Makes the strings (and any controls of one activation).
  virtual void BuildContents() {}
  virtual void AddString(AClipString* s);
  // The press of s has faded.
  virtual void OnStringClicked(AClipString* s);
  virtual void RemoveString(AClipString* s);
  virtual void DeleteAllStrings();
  // Ends the dialog at once.
  virtual void FinishClose(int result);
  // The picture is gone, the covered screen not yet told.
  virtual void OnClosed() {}

  // Makes way for a requested screen.
  void Leave();
  // Back from a screen opened over this one: new contents, open again.
  void Rebuild();
  void ShowAllClips();
  // Everything but the picture and the strings still meant to be seen.
  void HideClips();

  OClip* m_Snapshot = nullptr;
  AClipString* m_OkString = nullptr;
  AClipString* m_CancelString = nullptr;
  AClipString* m_TitleString = nullptr;
  int m_Result = DialogResult::Ok;
  std::vector<AClipString*> m_Strings;  // owned
  AClipString* m_PressedString = nullptr;
  uint8_t m_State = FramedState::Open;

 private:
  void TakeSnapshot(const OEngine* covered);
  bool AllStringsGone() const;
  void Forget(const AClipString* s);
};
