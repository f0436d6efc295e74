/* End-to-end harness: a private X server, the real program in it, and the
 * input a person would give it, sent through the X server (XTEST). */
#ifndef X_SESSION_H
#define X_SESSION_H

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct Rgb {
   int r, g, b;
   bool operator==(const Rgb &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Rgb &c);

/* Xvfb on a display number of its own, at the given depth; stopped on
 * destruction. */
class XServer {
public:
   explicit XServer(int depth = 24);
   ~XServer();
   XServer(const XServer &) = delete;
   XServer &operator=(const XServer &) = delete;
   const std::string &display() const { return name; }
   bool ok() const { return pid > 0; }
   /* Ends the server at once, as a crash would (SIGKILL). */
   void kill_now();
private:
   void start(int depth);
   std::string name;
   pid_t pid = -1;
};

/* With SETUP_TEST_AS_PLAYER set, run as root, the settings tool runs as a
 * player who is not root, in a game folder that another member of a group
 * they share owns: the folder is the group's (mode 775, without the
 * set-group-ID bit, so a new file would take the player's own group), and
 * every file the tests put there is the other member's, writable by the
 * group (mode 664). */
struct SharedFolder {
   static constexpr uid_t player = 65534, owner = 65533;
   static constexpr gid_t group = 65530;
   static bool in_use();
};

/* A fresh folder holding copies of the program and its data file, as a
 * game ships them; removed on destruction. */
class Install {
public:
   /* programs: file names in the build folder, copied with their mode */
   /* files: names in the build folder (or in from), copied with their mode */
   explicit Install(const std::vector<std::string> &files = { "setup", "setup.dat" }, const std::string &from = "");
   ~Install();
   Install(const Install &) = delete;
   Install &operator=(const Install &) = delete;
   const std::string &dir() const { return folder; }
   std::string file(const std::string &name) const { return folder + "/" + name; }
   std::string read(const std::string &name) const;   /* "" when missing */
   void write(const std::string &name, const std::string &content) const;
   bool exists(const std::string &name) const;
private:
   std::string folder;
};

/* A program started in the given working directory, its stderr kept. */
class Process {
public:
   /* as_player: as SharedFolder's player, when SharedFolder is in use */
   Process(const std::string &exe, const std::string &display, const std::string &cwd,
           const std::vector<std::string> &extra_env = {}, bool as_player = false);
   ~Process();
   /* argv[0] found in PATH, as a shell finds it (wine setup.exe) */
   Process(const std::vector<std::string> &argv, const std::string &display, const std::string &cwd,
           const std::vector<std::string> &extra_env = {}, bool as_player = false);
   Process(const Process &) = delete;
   Process &operator=(const Process &) = delete;
   pid_t id() const { return pid; }
   /* Exit status (0..255), 128+signal, or -1 on time-out. */
   int wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));
   bool running();
   std::string stderr_text() const;
private:
   pid_t pid = -1;
   std::string err_file;
   int status = -1;
};

/* The program's window, seen and driven through an Xlib connection.  With
 * the program's process id, input waits for its dialog loop to take it. */
class XWindow {
public:
   explicit XWindow(const std::string &display, pid_t program = -1);
   ~XWindow();
   XWindow(const XWindow &) = delete;
   XWindow &operator=(const XWindow &) = delete;

   /* Waits for a mapped top-level window of the given size. */
   bool find(int w, int h, std::chrono::milliseconds timeout = std::chrono::seconds(20));
   /* Waits until pred() is true, checking every few milliseconds. */
   static bool wait_until(const std::function<bool()> &pred,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
   /* The same for a condition of the window; on time-out it keeps a
    * screenshot and says on stderr what it waited for and where the
    * picture is. */
   bool wait_for(const std::function<bool()> &pred, const std::string &what,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));

   Rgb pixel(int x, int y);
   /* Pixels of a rectangle, row by row. */
   std::vector<Rgb> pixels(int x, int y, int w, int h);
   bool wait_pixel(int x, int y, Rgb c, std::chrono::milliseconds timeout = std::chrono::seconds(20));
   /* Whether the program's pointer is drawn with its tip at (x, y). */
   bool pointer_at(int x, int y);
   /* Writes the window as a binary PPM (convert it with ImageMagick). */
   void screenshot(const std::string &ppm_file);

   /* Input through XTEST; coordinates are window pixels.  move and click
    * return once the program has taken the input (false when it did not
    * within the time-out). */
   bool move(int x, int y);   /* until the program draws its pointer there */
   bool click(int x, int y, int button = 1);
   /* One half of a click, for a drag. */
   void button(bool down, int button = 1);
   /* A tap: once the program shows the pointer at (x, y), the button
    * pressed and let go in one request, nothing waited for (a touchpad's
    * tap-to-click).  False when the pointer did not get there. */
   bool tap(int x, int y, int button = 1);
   /* The X pointer to (x, y), nothing waited for. */
   void pointer_to(int x, int y);
   void press(const char *keysym_name);    /* down and up, then wait_taken */
   /* Keys pressed and let go in one request to the X server, nothing
    * waited for: the program most likely reads them all at once. */
   void type_at_once(const std::vector<const char *> &keysym_names);
   void key_down(const char *keysym_name);
   void key_up(const char *keysym_name);
   /* Waits until the program has read the input sent so far and its
    * dialog loop has finished answering it. */
   bool wait_taken();
   /* Gives the window the keyboard, as a window manager does on a click. */
   void focus();
   /* What a window manager sends when the user closes the window. */
   void close_request();
   /* Destroys the window, as another client may. */
   void destroy();
   void sync();
   /* Tells the program that all of its window must be painted again, as
    * when a window that covered it goes away. */
   void expose();
   /* Puts the pointer in the middle of the window and waits until the
    * program has taken it in, as before a person's first click. */
   void settle();

   /* Xlib's Display and Window, kept opaque so that tests don't see Xlib's
    * macros */
   struct _XDisplay *dpy = nullptr;
   unsigned long win = 0;
private:
   unsigned keycode(const char *keysym_name);
   long rests();        /* of the program's dialog loop so far; -1: unknown */
   pid_t program;
};

/* Where the build put the programs under test. */
std::string build_dir();

#endif
