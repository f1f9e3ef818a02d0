#include "app/showcase.h"
#include "plat/window.h"

int main() {
  ShowcaseWindow window;
  window.SetBackgroundColour(0xCCCCFF);
  window.SetNoCaption(true);
  window.SetFixedSize(true);
  window.SetTickInterval(30);
  if (!window.Create("Vorlix", "OMainWindow", 800, 600, plat::startup_show_command())) return 0;
  window.Show();
  return window.Run();
}
