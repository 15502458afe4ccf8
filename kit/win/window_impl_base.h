// WindowImplBase: the base of the installer's main skinned window. It builds
// the window from a layout of the skin when created, draws no frame (the
// layout's caption drags it, its sizebox resizes it, its roundcorner shapes
// it, its mininfo limits it, its shadow lies behind it), and passes the
// controls' notifications through a message map to the window's handlers.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/builder.h"
#include "kit/skin_source.h"
#include "kit/win/paint_manager.h"
#include "kit/win/shadow_window.h"
#include "kit/win/window_wnd.h"

namespace kit {

// Where a window's skin comes from. Only the ZIP archive in a resource of
// the module (type "ZIPRES") is read; other kinds give no skin.
enum class ResourceKind {
  kZipResource = 4,
};

class WindowImplBase : public CWindowWnd,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
 public:
  WindowImplBase();
  ~WindowImplBase() override;

  PaintManager& GetPaintManager() { return m_pm; }

  // INotifyUI: runs the message map.
  void Notify(const Notification& msg) override;
  // IMessageFilterUI: nothing is consumed by default.
  bool PreMessage(const MSG& msg) override;
  // IDialogBuilderCallback: no controls of its own by default.
  std::unique_ptr<Control> CreateControl(std::wstring_view class_name) override;

 protected:
  // Hooks.
  // The skin's folder name (kept for the layout of a skin on disk; the
  // archive's files lie at its root).
  virtual std::wstring GetSkinFolder() = 0;
  virtual std::wstring GetSkinFile() = 0;
  virtual ResourceKind GetResourceType() const { return ResourceKind::kZipResource; }
  virtual int GetResourceID() const { return 129; }
  // After the layout is built and attached.
  virtual void InitWindow() {}
  virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  void OnFinalMessage(HWND hWnd) override;

  // Message map: notifications of type (from the control named, or any
  // control when name is empty) go to handler; the first match runs.
  void AddNotifyHandler(std::wstring type, std::wstring name, std::function<void(const Notification&)> handler);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnGetMinMaxInfo(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  virtual LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  PaintManager m_pm;

 private:
  struct MapEntry {
    std::wstring type;
    std::wstring name;
    std::function<void(const Notification&)> handler;
  };
  std::unique_ptr<SkinSource> OpenSkin();
  // The layout's shadow at the window's scale.
  ShadowSettings ShadowInPixels() const;

  std::unique_ptr<SkinSource> m_skin;
  ShadowWindow m_shadow;
  std::vector<MapEntry> m_map;
};

}  // namespace kit
