// help.dat: the rules of play in the program's mark-up, enciphered under
// the help key, with the pictures it shows: the frame-button icons from
// their own containers and a few illustrations made for the text.
//
// The viewer turns every newline into a blank, so line breaks are written
// as <br>. A picture placed first on a line would hang beside the lines
// below it; each one here follows a tab on a line of its own, so that it
// stands in its line and makes it as tall as itself.
// The text's canvas is keyed on its background and the page of the help
// frame shows through: pictures are composed over the page, their clear
// surround exactly the key.

#include <cmath>
#include <string>
#include <vector>

#include "engine/config/keyed_file.h"
#include "generated/vorlix_keys.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/skins.h"

namespace datagen {

namespace {

void write_picture(Output& out, const std::string& path, Canvas& canvas) {
  const clp::Picture p = over_colour_keyed(canvas, palette::kHelpPage, palette::kHelpPanel);
  clp::ContainerWriter writer;
  writer.add_raw_alpha(p, opaque_plane(p));
  out.write_clp(path, writer);
}

void cube(cairo_t* cr, int skin, int colour, double x, double y, double size = 36) {
  rounded_rect(cr, x + 2, y + 3, size, size, size * 0.2);
  set_rgb(cr, 0x0B1F4A, 0.35);
  cairo_fill(cr);
  draw_skin(cr, skin, colour, x, y, size, size);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  set_rgb(cr, palette::kHelpText);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  cairo_move_to(cr, x1 + ux * 6, y1 + uy * 6);
  cairo_line_to(cr, x1 - uy * 6, y1 + ux * 6);
  cairo_line_to(cr, x1 + uy * 6, y1 - ux * 6);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void write_illustrations(Output& out) {
  {  // the six colours
    Canvas c(6 * 42, 42);
    for (int colour = 1; colour <= 6; ++colour) cube(c.cr(), 0, colour, 2 + 42 * (colour - 1), 1);
    write_picture(out, "clp/hp1.clp", c);
  }
  {  // the five skins of one colour
    Canvas c(5 * 42, 42);
    for (int skin = 0; skin < 5; ++skin) cube(c.cr(), skin, 3, 2 + 42 * skin, 1);
    write_picture(out, "clp/hp2.clp", c);
  }
  {  // a launch: an edge piece, the cube sliding in, the cube it stops at
    Canvas c(232, 44);
    cairo_t* cr = c.cr();
    draw_skin(cr, 0, 1, 2, 3, 17, 36);
    arrow(cr, 26, 21, 52, 21);
    cube(cr, 0, 1, 62, 3);
    arrow(cr, 104, 21, 136, 21);
    cube(cr, 0, 1, 146, 3);
    cube(cr, 0, 3, 186, 3);
    write_picture(out, "clp/hp3.clp", c);
  }
  {  // a group of four that touches side by side
    Canvas c(124, 84);
    cairo_t* cr = c.cr();
    cube(cr, 0, 2, 2, 2);
    cube(cr, 0, 2, 42, 2);
    cube(cr, 0, 2, 42, 42);
    cube(cr, 0, 2, 82, 42);
    cube(cr, 0, 5, 82, 2);
    cube(cr, 0, 4, 2, 42);
    write_picture(out, "clp/hp4.clp", c);
  }
}

// The text, written as the viewer reads it: words, tags and <br>.
std::string help_markup() {
  const std::vector<std::string> parts = {
      // Pictures are loaded before they are placed.
      "<add_clip_colours_clp/hp1.clp><add_clip_skins_clp/hp2.clp><add_clip_launch_clp/hp3.clp>",
      "<add_clip_group_clp/hp4.clp><add_clip_help_clp/but9.clp><add_clip_options_clp/but11.clp>",
      "<add_clip_newgame_clp/but12.clp><add_clip_window_clp/but10.clp><add_clip_minimise_clp/but8.clp>",
      "<add_clip_exit_clp/but7.clp><add_clip_postcard_clp/but13.clp>",

      // No shadows: the viewer starts with them on, and a shadow one pixel
      // off every letter, in a blue close to the letters' own, blurs them.
      "</sh><center><font_size_28><b>VORLIX</b></font_size><br>",
      "<i>Push the cubes, match the colours, clear the board.</i><br><br><justify>",

      "<inverse><b> THE BOARD </b><inverse><br>",
      // One paragraph over two lines.
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
      "The board has 13 x 13 squares. The outer ring is the launch lane; the inner 11 x 11 squares are the play "
      "area. A new game starts with 61 cubes set out like a chessboard, in these colours:<br><tab><pic_center_colours><br><br>",

      "<inverse><b> LAUNCHING </b><inverse><br>",
      "The glowing pieces along the four edges are the launch buttons. Each shows the colour that its side offers "
      "now. A button appears only where a launch can move something: the first square of that line is empty, or "
      "the cube there can be pushed one square on. Click a button and a cube of that colour slides in from the "
      "edge until it meets a cube:<br><tab><pic_center_launch><br>",
      "If the square behind the cube it meets is free, that cube is pushed on until it meets the next cube or the "
      "far side of the play area, and your cube stops right behind it. Otherwise your cube stops in front of it. "
      "In an empty line your cube slides to the far side.<br><br>",

      "<inverse><b> EXPLOSIONS AND SCORE </b><inverse><br>",
      "When the cubes stop, four or more cubes of one colour that touch side by side (not corner to corner) "
      "explode. Your cube's group is checked, and the pushed cube's group too. The four green cubes here "
      "would go:<br><tab><pic_center_group><br>",
      "A group of n cubes scores 10 x (1 + 2 + ... + n): four cubes score 100, five score 150, six score 210.<br><br>",

      "<inverse><b> MISSES AND WAVES </b><inverse><br>",
      "A launch that explodes nothing is a miss. The left number under the score shows how many more misses you may "
      "make before the next wave; when they are used up, a wave of new cubes falls on free squares. After each wave "
      "you get one miss fewer for the next one; when that allowance reaches zero, every miss brings a wave, and then "
      "the allowance starts again from the level's value (12 at Easyride and Novice, 8 at Expert, 4 at Master; one "
      "less for every colour you have cleared). The right number shows the allowance for the next round. A wave "
      "starts with 4 cubes.<br><br>",

      "<inverse><b> CLEARING A COLOUR </b><inverse><br>",
      "When the last cube of a colour leaves the board, that colour is out of the game for good: your score doubles "
      "(except in Sniper), the waves grow (by 4 cubes at Easyride and Novice, 6 at Expert, 8 at Master) and a wave "
      "of new cubes in the remaining colours arrives at once.<br><br>",

      "<inverse><b> THE END </b><inverse><br>",
      "The game ends when no launch is possible, when the board is empty, or when you run out of misses at the end: "
      "once only one colour is left, \"You have N misses only!\" counts down your last misses. The next colours are "
      "shown to the right of the board: one cube, or four in a cross, one for each side.<br><br>",

      "<inverse><b> KINDS </b><inverse><br>",
      "<b>Unicolor:</b> all four sides offer the same colour. After a move it sometimes stays and sometimes "
      "changes, at the latest every fifth move; the preview shows what comes next.<br>",
      "<b>Quadcolor:</b> every side has its own colour, and after every move all four sides change: to four new "
      "colours, or the four colours change places.<br>",
      "<b>Smart mix:</b> every side has its own colour, but only the side you launched from changes, to the "
      "previewed colour; the preview gets a new colour after every move.<br>",
      "<b>Advanced mix:</b> every side has its own colour and its own preview; only the side you used changes, "
      "and only its preview is drawn anew.<br><br>",

      "<inverse><b> MODES </b><inverse><br>",
      "<b>Strategy:</b> take your time; one UNDO step is available after every move.<br>",
      "<b>Arcade:</b> the points of a group are multiplied by a coefficient, shown beside the preview, that starts "
      "at 10 after each move and drops by 1 for every second you wait. No UNDO. A new game waits paused (\"Click to "
      "start\"); the Pause key, the right mouse button or the Menu text pauses and hides the board; a click on the "
      "board or any key other than Pause resumes.<br>",
      "<b>Sniper:</b> every launch counts one point and explosions count nothing; the fewer launches you need to "
      "clear the board, the better. A Sniper game enters the Top 10 only when you cleared the board.<br>",
      "<b>Shootout:</b> no waves after misses. Instead you have a fixed number of misses for each colour still in "
      "play: 14 at Easyride, 7 at Novice, 5 at Expert, 3 at Master (so 42, 42, 30 and 18 at the start). Clearing a "
      "colour doubles your score, adds a bonus of 200 points for every miss you had left, and refills your misses "
      "for the colours that remain. The game ends with a miss when none are left.<br><br>",

      "<inverse><b> LEVELS </b><inverse><br>",
      "<b>Easyride:</b> three colours only, 12 misses a round. <b>Novice:</b> six colours, 12. <b>Expert:</b> six "
      "colours, 8, bigger waves. <b>Master:</b> six colours, 4, the biggest waves. Changing the level in the "
      "options starts a new game (it asks first).<br><br>",

      "<inverse><b> AROUND THE GAME </b><inverse><br>",
      "UNDO (not in Arcade) takes back your last move once. The Menu offers New Game, Pick Game (choose kind and "
      "mode), Demo (the computer plays an Easyride board; click or press a key to take over again), Replay (watch "
      "your last finished game of this kind and mode), Help, Top 10 (one table for each kind, mode and level, with "
      "Clear, and Publish to send your best score to the score page), Options, Continue and Exit.<br>",
      "In the options you switch sound and music and set their volumes, the background brightness, autosave (your "
      "game is kept and continues next time), the explosion sparkles, the animations, the cube speed in six steps "
      "and the level. Each colour can wear its own skin: click a cube to see the next skin, right-click for the "
      "one before. The five skins:<br><tab><pic_center_skins><br><br>",

      "<inverse><b> BUTTONS AND KEYS </b><inverse><br>",
      "The buttons at the top right of the board:<br>",
      "<tab><pic_center_help> this help<br><tab><pic_center_options> the options<br>",
      "<tab><pic_center_newgame> a new game<br><tab><pic_center_window> full screen on or off<br>",
      "<tab><pic_center_minimise> minimise the window<br><tab><pic_center_exit> exit<br>",
      "<tab><pic_center_postcard> send a postcard to a friend<br>",
      "Keys: F1 music off, F3 minimise, F4 full screen on or off, Enter for OK and Escape for Cancel in the "
      "dialogs, the arrows and Page Up and Page Down scroll this help. Drag the window by its top edge.<br><br>",

      "<center><b>Have fun!</b>",
  };
  std::string text;
  for (const std::string& p : parts) text += p + " ";
  return text;
}

}  // namespace

void write_help(Output& out) {
  write_illustrations(out);
  const std::vector<uint8_t> bytes = config::encode_keyed_file(help_markup(), vorlix_keys::kHelp);
  out.write_bytes("help.dat", bytes);
}

}  // namespace datagen
