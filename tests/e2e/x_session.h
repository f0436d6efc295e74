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

/* Xvfb on a free display number, at the given depth; stopped on destruction. */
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
   std::string name;
   pid_t pid = -1;
};

/* A fresh folder holding copies of the program and its data file, as a
 * game ships them; removed on destruction. */
class Install {
public:
   /* programs: file names in the build folder, copied with their mode */
   explicit Install(const std::vector<std::string> &files = { "setup", "setup.dat" });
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
   Process(const std::string &exe, const std::string &display, const std::string &cwd,
           const std::vector<std::string> &extra_env = {});
   ~Process();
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

/* The program's window, seen and driven through an Xlib connection. */
class XWindow {
public:
   explicit XWindow(const std::string &display);
   ~XWindow();
   XWindow(const XWindow &) = delete;
   XWindow &operator=(const XWindow &) = delete;

   /* Waits for a mapped top-level window of the given size. */
   bool find(int w, int h, std::chrono::milliseconds timeout = std::chrono::seconds(10));
   /* Waits until pred() is true, checking every few milliseconds. */
   static bool wait_until(const std::function<bool()> &pred,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5));

   Rgb pixel(int x, int y);
   /* Pixels of a rectangle, row by row. */
   std::vector<Rgb> pixels(int x, int y, int w, int h);
   bool wait_pixel(int x, int y, Rgb c, std::chrono::milliseconds timeout = std::chrono::seconds(5));
   /* Writes the window as a binary PPM (convert it with ImageMagick). */
   void screenshot(const std::string &ppm_file);

   /* Input through XTEST; coordinates are window pixels. */
   void move(int x, int y);
   void click(int x, int y, int button = 1);
   /* One half of a click, for a drag. */
   void button(bool down, int button = 1);
   void press(const char *keysym_name);    /* down and up */
   void key_down(const char *keysym_name);
   void key_up(const char *keysym_name);
   /* What a window manager sends when the user closes the window. */
   void close_request();
   void sync();
   /* Puts the pointer in the window and gives the program time to take
    * the pointer in, as a person's first click would. */
   void settle();

   /* Xlib's Display and Window, kept opaque so that tests don't see Xlib's
    * macros */
   struct _XDisplay *dpy = nullptr;
   unsigned long win = 0;
private:
   unsigned keycode(const char *keysym_name);
};

/* Where the build put the programs under test. */
std::string build_dir();

#endif
