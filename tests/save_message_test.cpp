/*
 * Checks how SaveMessage lays out a failed save: the file and folder go on one line when they fit,
 * or else on "setup.cfg in" plus a line with the folder's start and end around "...", and the
 * reason is wrapped at blanks so that no line is wider than SaveMessage::TEXT_WIDTH. The line
 * tests run every folder against every reason. The pixel tests, run with the parameters 16 and 32,
 * draw the dialog through DialogRun on a screen filled with untouched(). They then check where it
 * painted, and compare the result with a hand-built dialog of the earlier fixed layout.
 */
#include "headless.h"
#include "save_message.h"
#include <zelk/photon/davuriv.h>

namespace {

// Joins the lines with the separator between them but not before the first, so {"a", "b"} with " "
// gives "a b"; this puts the wrapped reason back together for comparison.
std::string words_of(const std::vector<std::string> &lines, const char *between)
{
   std::string s;
   for (const std::string &l : lines)
      s += (s.empty() ? "" : between) + l;
   return s;
}

// Drops every blank, so that a word broken across lines still compares equal to the reason it came
// from.
std::string without_blanks(std::string s)
{
   std::erase(s, ' ');
   return s;
}

// Repeats "/" + name until the length is reached, so the result can run past it: "/deep" is 5
// characters, so 300 takes 60 pieces, while the 21-character piece for "a folder with blanks"
// needs 15 pieces, which is 315 characters.
std::string long_folder(size_t length, const std::string &name)
{
   std::string dir;
   while (dir.size() < length)
      dir += "/" + name;
   return dir;
}

/* The reasons a save gives, and one with a word too long for a line. */
const std::string reasons[] = {
   "the file is read-only",
   "Permission denied",
   "cannot read it: Permission denied",
   "cannot read it: it is larger than 64 MiB",
   "cannot create a new file beside it: Permission denied",
   "cannot write the new content: No space left on device",
   "cannot flush the new content to the disk: Input/output error",
   "cannot put the new file in place: Device or resource busy",
   "the new content did not read back as written",
   "cannot create a new file beside it: Read-only file system; cannot make room for the new content: "
   "No space left on device; the old content could not be put back",
   "a reason with a word far too long for one line: " + std::string(120, 'x') + " and after it",
};

// Folders from the shortest up to ones far wider than a line, one with blanks, and one with
// non-ASCII bytes and an '&'.
const std::string folders[] = {
   "/g",
   "/home/player/games/the game",
   "/opt/games/caf\xC3\xA9 & more",
   long_folder(300, "a folder with blanks"),
   long_folder(4000, "deep"),
};

class SaveMessageLines : public ::testing::Test {
protected:
   void SetUp() override { headless_screen(32); }
};

TEST_F(SaveMessageLines, EveryLineFitsAndTheReasonIsShownWhole)
{
   for (const std::string &folder : folders)
      for (const std::string &reason : reasons) {
         // The folder is cut to 60 characters so that a failure with the 4000-character folder
         // still gives a readable trace.
         SCOPED_TRACE(folder.substr(0, 60) + " | " + reason);
         SaveMessage m(folder + "/setup.cfg", reason);
         // Both kinds of line are measured with gui_strlen, the same width the dialog text is
         // drawn at.
         for (const auto *lines : { &m.file_lines(), &m.reason_lines() })
            for (const std::string &line : *lines)
               EXPECT_LE(gui_strlen(line.c_str()), SaveMessage::TEXT_WIDTH) << line;

         // A reason with ordinary words must come back word for word when joined by single blanks;
         // the one with the 120-x word is split inside that word, so only its characters are
         // compared.
         if (reason.find(std::string(120, 'x')) == std::string::npos)
            EXPECT_EQ(words_of(m.reason_lines(), " "), reason);
         else
            EXPECT_EQ(without_blanks(words_of(m.reason_lines(), "")), without_blanks(reason));

         std::string shown_folder = folder;
         // Allegro's GUI text takes a single '&' as a shortcut marker, so the expected line
         // doubles it in order to show one '&'.
         if (folder.find('&') != std::string::npos)
            shown_folder = "/opt/games/caf\xC3\xA9 && more";
         std::string whole = "setup.cfg in " + shown_folder;
         // When the whole text fits, exactly one file line is expected and the shortening checks
         // are skipped.
         if (gui_strlen(whole.c_str()) <= SaveMessage::TEXT_WIDTH) {
            EXPECT_EQ(m.file_lines(), std::vector<std::string>{ whole });
            continue;
         }
         ASSERT_EQ(m.file_lines().size(), 2u);
         EXPECT_EQ(m.file_lines()[0], "setup.cfg in");
         /* the folder's start and end around "...", filling the line */
         const std::string &line = m.file_lines()[1];
         size_t dots = line.find("...");
         ASSERT_NE(dots, std::string::npos) << line;
         // rfind at position 0 returns 0 only if the folder begins with the text before "...", and
         // the next two lines check the same for the text after it against the folder's end.
         EXPECT_EQ(folder.rfind(line.substr(0, dots), 0), 0u) << line;
         std::string end = line.substr(dots + 3);
         EXPECT_EQ(folder.substr(folder.size() - end.size()), end) << line;
         // The shortened line must come within two 'x' widths of the limit, which shows that as
         // much of the folder is kept as fits.
         EXPECT_GT(gui_strlen(line.c_str()), SaveMessage::TEXT_WIDTH - 2 * text_length(font, "x")) << line;
      }
}

// Builds 200 words ("word0 " to "word199 "), far more than the window holds, so the reason has to
// be cut off.
TEST_F(SaveMessageLines, AReasonTooLongForTheWindowEndsInDots)
{
   std::string reason;
   for (int i = 0; i < 200; i++)
      reason += "word" + std::to_string(i) + " ";
   SaveMessage m(long_folder(300, "x") + "/setup.cfg", reason);
   // File and reason lines together are held to 17 rows, and the last reason line shows "..."
   // where the rest was dropped.
   EXPECT_EQ(m.file_lines().size() + m.reason_lines().size(), 17u);
   const std::string &last = m.reason_lines().back();
   EXPECT_EQ(last.substr(last.size() - 3), "...");
   EXPECT_LE(gui_strlen(last.c_str()), SaveMessage::TEXT_WIDTH);
}

/* The message drawn by the dialog engine on a screen of the window's size. */
class SaveMessagePixels : public PhotonScreen {};

// Each pixel test runs once with the parameter 16 and once with 32.
INSTANTIATE_TEST_SUITE_P(Depths, SaveMessagePixels, ::testing::Values(16, 32));

/* Every pixel the message paints is inside its box, the text and the OK
 * button inside the box's frame, and the box inside the window. */
TEST_P(SaveMessagePixels, EverythingIsInsideTheBoxAtAnyLength)
{
   std::string longest_reason;
   for (int i = 0; i < 200; i++)
      longest_reason += "word" + std::to_string(i) + " ";
   // Cases cover a short message, a reason in three parts, the unbreakable word with the
   // 4000-character folder, and the 200-word reason.
   const struct { std::string folder, reason; } cases[] = {
      { "/g", reasons[0] },
      { "/home/player/games/the game", reasons[9] },
      { long_folder(4000, "deep"), reasons[10] },
      { long_folder(300, "a folder with blanks"), longest_reason },
   };
   for (const auto &c : cases) {
      SCOPED_TRACE(c.reason.substr(0, 40));
      // Filling the screen with untouched() first means that any pixel still holding it was not
      // painted by the dialog.
      clear_to_color(screen, untouched());
      SaveMessage m(c.folder + "/setup.cfg", c.reason);
      const DIALOG &box = m.dialog()[0];
      ASSERT_GE(box.y, 0);
      ASSERT_LE(box.y + box.h, screen->h);
      {
         // The run sits in its own block so that it ends before the pixels are read.
         DialogRun run(m.dialog(), m.ok_row());
         run.pass();
      }
      const DIALOG &ok = m.dialog()[m.ok_row()];
      // The OK button must sit more than a text height below the row before it and inside the
      // bottom of the box, so it never overlaps the text.
      EXPECT_GT(ok.y, m.dialog()[m.ok_row() - 1].y + text_height(font));
      EXPECT_LT(ok.y + ok.h, box.y + box.h - 2);
      int black = makecol(0, 0, 0), ink = 0;
      for (int y = 0; y < screen->h; y++)
         for (int x = 0; x < screen->w; x++) {
            int p = getpixel(screen, x, y);
            bool in_box = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            // The frame is the box inset by 4 pixels on each side; black pixels are taken as text
            // ink and must lie inside it.
            bool in_frame = x >= box.x + 4 && x < box.x + box.w - 4 && y >= box.y + 4 && y < box.y + box.h - 4;
            if (!in_box) {
               ASSERT_EQ(p, untouched()) << "painted outside the box at " << x << "," << y;
            }
            if (p == black) {
               ASSERT_TRUE(in_frame) << "text on or outside the box's frame at " << x << "," << y;
               ink++;
            }
         }
      // Requiring some ink keeps the frame check from passing on a message that drew no text at
      // all.
      EXPECT_GT(ink, 0);
   }
}

/* A file and a reason that fit their lines show the message as it always
 * looked: a box of 400 by 122 at (25, 100), three lines and the button. */
TEST_P(SaveMessagePixels, ShortLinesKeepTheFirstLayout)
{
   SaveMessage m("/g/setup.cfg", "the file is read-only");
   // The fixed layout the message used when its lines fit, with the OK button at row 4.
   DIALOG first[] = {
      { d_zelk_box_proc, 25, 100, 400, 122, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
      { d_ctext_proc, 25, 114, 400, 0, 0, -1, 0, 0, 0, 0, (void *)"The settings could not be saved to", nullptr, nullptr },
      { d_ctext_proc, 25, 132, 400, 0, 0, -1, 0, 0, 0, 0, (void *)"setup.cfg in /g", nullptr, nullptr },
      { d_ctext_proc, 25, 154, 400, 0, 0, -1, 0, 0, 0, 0, (void *)"the file is read-only", nullptr, nullptr },
      { d_zelk_button_proc, 175, 186, 100, 22, 0, 0, 13, D_EXIT, 0, 0, (void *)"OK", nullptr, nullptr },
      { nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr },
   };
   BITMAP *ref = create_bitmap(screen->w, screen->h);
   // Draws the fixed layout first and copies it to ref, then draws the message's own dialog on a
   // cleared screen, so the loop below compares the two pixel by pixel.
   for (DIALOG *d : { first, m.dialog() }) {
      clear_to_color(screen, untouched());
      DialogRun run(d, 4);
      run.pass();
      if (d == first)
         blit(screen, ref, 0, 0, 0, 0, screen->w, screen->h);
   }
   for (int y = 0; y < screen->h; y++)
      for (int x = 0; x < screen->w; x++)
         ASSERT_EQ(getpixel(screen, x, y), getpixel(ref, x, y)) << x << "," << y;
   destroy_bitmap(ref);
}

} // namespace
