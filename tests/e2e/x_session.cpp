/*
 * Runs the program under test on a private Xvfb display and drives it as a person would. XServer
 * picks a display number with no lock file or socket and waits until a client can connect to it.
 * Install copies build files into a temporary folder, and Process forks the program there with
 * DISPLAY set and its stderr kept in a temporary file. XWindow opens its own Xlib connection to
 * find the program's window, read its pixels and send XTEST input, so it needs the server up and
 * the window mapped before find succeeds. Every input method ends with an XSync, so the server has
 * handled the event before the call returns.
 */
#include "x_session.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

std::ostream &operator<<(std::ostream &os, const Rgb &c)
{
   return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

std::string build_dir()
{
   // The environment variable, when set, overrides the compiled-in default folder.
   const char *dir = getenv("SETUP_BUILD_DIR");
   return dir ? dir : SETUP_BUILD_DIR_DEFAULT;
}

namespace {

void pause_ms(int ms)
{
   std::this_thread::sleep_for(milliseconds(ms));
}

/* A display number nobody holds: no lock file and no socket. */
int free_display()
{
   // Starting at 90 plus the pid modulo 300 gives different test processes different first tries;
   // for example, pid 1234 starts at 90 + 34 = 124. The loop counts up with no bound until a
   // number has neither file.
   for (int n = 90 + getpid() % 300;; n++) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (!fs::exists(lock) && !fs::exists(sock))
         return n;
   }
}

// In the child, stdin and stdout go to /dev/null and stderr goes to err_file (truncated), or to
// /dev/null when err_file is empty. Exit status 127 marks a failed chdir or exec. The parent gets
// the child's pid, or -1 when fork fails.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const std::string &cwd, const std::string &err_file)
{
   pid_t pid = fork();
   if (pid != 0)
      return pid;
   if (!cwd.empty() && chdir(cwd.c_str()) != 0)
      _exit(127);
   int null = open("/dev/null", O_RDWR);
   dup2(null, 0);
   dup2(null, 1);
   int err = err_file.empty() ? null : open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   dup2(err, 2);
   // putenv keeps the pointer it is given, so each entry gets its own heap copy; the entries
   // change only the child's environment.
   for (const std::string &e : env)
      putenv(strdup(e.c_str()));
   std::vector<char *> args;
   for (const std::string &a : argv)
      args.push_back(const_cast<char *>(a.c_str()));
   args.push_back(nullptr);
   execvp(args[0], args.data());
   _exit(127);
}

} // namespace

XServer::XServer(int depth)
{
   int n = free_display();
   name = ":" + std::to_string(n);
   // -noreset keeps the server alive when its last client disconnects, so probe connections and
   // test connections can come and go.
   pid = spawn({ "Xvfb", name, "-screen", "0", "640x480x" + std::to_string(depth), "-nolisten", "tcp",
                 "-noreset" },
               {}, "", "");
   std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
   // Ready means the socket file exists and a real XOpenDisplay succeeds; the probe connection is
   // closed at once. After 10 seconds without that, the server is killed and pid is set to -1, so
   // ok() is false.
   bool up = XWindow::wait_until([&] {
      if (!fs::exists(sock))
         return false;
      Display *d = XOpenDisplay(name.c_str());
      if (d)
         XCloseDisplay(d);
      return d != nullptr;
   }, seconds(10));
   if (!up) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
   }
}

void XServer::kill_now()
{
   // Setting pid to -1 after reaping keeps the destructor from signalling or waiting again.
   if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
   }
}

XServer::~XServer()
{
   if (pid > 0) {
      // The destructor uses SIGTERM, unlike kill_now, and reaps the child so no zombie is left.
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
   }
}

Install::Install(const std::vector<std::string> &files)
{
   char tmpl[] = "/tmp/setup-e2e-XXXXXX";
   // mkdtemp fills in the XXXXXX of tmpl, and folder keeps its own copy of the result.
   folder = mkdtemp(tmpl);
   // copy_file without an error_code throws when a file is missing from the build folder or
   // already in the target, so the failure shows at construction.
   for (const std::string &f : files)
      fs::copy_file(build_dir() + "/" + f, folder + "/" + f);
}

Install::~Install()
{
   // The error_code overload keeps the destructor from throwing.
   std::error_code ec;
   fs::remove_all(folder, ec);
}

std::string Install::read(const std::string &name) const
{
   std::ifstream in(file(name), std::ios::binary);
   std::stringstream s;
   s << in.rdbuf();
   return s.str();
}

void Install::write(const std::string &name, const std::string &content) const
{
   // The temporary stream truncates the file and is closed at the end of the statement, so the
   // content is on disk when write returns.
   std::ofstream(file(name), std::ios::binary) << content;
}

bool Install::exists(const std::string &name) const
{
   return fs::exists(file(name));
}

Process::Process(const std::string &exe, const std::string &display, const std::string &cwd,
                 const std::vector<std::string> &extra_env)
{
   char tmpl[] = "/tmp/setup-stderr-XXXXXX";
   // mkstemp only reserves a unique name here; the child reopens that name with O_TRUNC in spawn.
   int fd = mkstemp(tmpl);
   close(fd);
   err_file = tmpl;
   std::vector<std::string> env = extra_env;
   // DISPLAY is appended last, so the child's putenv sets it after extra_env and it wins over any
   // DISPLAY given there.
   env.push_back("DISPLAY=" + display);
   pid = spawn({ exe }, env, cwd, err_file);
}

Process::~Process()
{
   if (running()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
   }
   unlink(err_file.c_str());
}

bool Process::running()
{
   // Once status is set, the child has been reaped and is never waited on again.
   if (status != -1 || pid <= 0)
      return false;
   int st;
   // WNOHANG makes waitpid return 0 while the child still runs. A signal death maps to 128 plus
   // the signal number, so SIGKILL (9) gives 137.
   if (waitpid(pid, &st, WNOHANG) == pid) {
      status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return false;
   }
   return true;
}

int Process::wait(milliseconds timeout)
{
   // A time-out leaves the child running; only the destructor kills it.
   XWindow::wait_until([&] { return !running(); }, timeout);
   return status;
}

std::string Process::stderr_text() const
{
   std::ifstream in(err_file);
   std::stringstream s;
   s << in.rdbuf();
   return s.str();
}

XWindow::XWindow(const std::string &display)
{
   // dpy stays null when the display cannot be opened, and find then returns false.
   dpy = XOpenDisplay(display.c_str());
}

XWindow::~XWindow()
{
   if (dpy)
      XCloseDisplay(dpy);
}

bool XWindow::wait_until(const std::function<bool()> &pred, milliseconds timeout)
{
   // pred is tested before the deadline, so it runs at least once even with a zero timeout and
   // once more after the deadline passes; polls are 5 ms apart.
   auto end = steady_clock::now() + timeout;
   for (;;) {
      if (pred())
         return true;
      if (steady_clock::now() > end)
         return false;
      pause_ms(5);
   }
}

bool XWindow::find(int w, int h, milliseconds timeout)
{
   if (!dpy)
      return false;
   return wait_until([&] {
      // Only direct children of the root are scanned, and the first viewable one of exactly w by h
      // is kept in win. When win is already set, the loop does not run and find returns true at
      // once.
      Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
      unsigned n = 0;
      if (!XQueryTree(dpy, root, &root, &parent, &children, &n))
         return false;
      for (unsigned i = 0; i < n && !win; i++) {
         XWindowAttributes a;
         if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
             a.width == w && a.height == h)
            win = children[i];
      }
      if (children)
         XFree(children);
      return win != 0;
   }, timeout);
}

namespace {

// The masked bits are scaled to 0..255. For a 16-bit red mask 0xF800, shift is 11 and max is 31,
// so raw value 31 gives 255 and 16 gives 16 * 255 / 31 = 131. A zero mask gives 0.
int component(unsigned long pixel, unsigned long mask)
{
   if (!mask)
      return 0;
   int shift = __builtin_ctzl(mask);
   unsigned long max = mask >> shift;
   return (int)(((pixel & mask) >> shift) * 255 / max);
}

} // namespace

std::vector<Rgb> XWindow::pixels(int x, int y, int w, int h)
{
   std::vector<Rgb> out;
   // Coordinates are relative to win. When the image cannot be read, the result is an empty
   // vector.
   XImage *img = XGetImage(dpy, win, x, y, w, h, AllPlanes, ZPixmap);
   if (!img)
      return out;
   out.reserve((size_t)w * h);
   for (int j = 0; j < h; j++)
      for (int i = 0; i < w; i++) {
         unsigned long p = XGetPixel(img, i, j);
         out.push_back({ component(p, img->red_mask), component(p, img->green_mask),
                         component(p, img->blue_mask) });
      }
   XDestroyImage(img);
   return out;
}

Rgb XWindow::pixel(int x, int y)
{
   std::vector<Rgb> p = pixels(x, y, 1, 1);
   // The -1 components mark a failed read and never equal a real colour, so wait_pixel keeps
   // polling.
   return p.empty() ? Rgb{ -1, -1, -1 } : p[0];
}

bool XWindow::wait_pixel(int x, int y, Rgb c, milliseconds timeout)
{
   return wait_until([&] { return pixel(x, y) == c; }, timeout);
}

void XWindow::screenshot(const std::string &ppm_file)
{
   XWindowAttributes a;
   XGetWindowAttributes(dpy, win, &a);
   // pixels returns rows top to bottom, which is the PPM raster order, and each 0..255 component
   // fits one byte.
   std::vector<Rgb> p = pixels(0, 0, a.width, a.height);
   std::ofstream out(ppm_file, std::ios::binary);
   out << "P6\n" << a.width << " " << a.height << "\n255\n";
   for (const Rgb &c : p)
      out << (char)c.r << (char)c.g << (char)c.b;
}

void XWindow::sync()
{
   XSync(dpy, False);
}

void XWindow::settle()
{
   XWindowAttributes a;
   XGetWindowAttributes(dpy, win, &a);
   move(a.width / 2, a.height / 2);
   pause_ms(500);
}

void XWindow::move(int x, int y)
{
   Window child;
   int rx, ry;
   // XTEST motion takes root-window coordinates, so window pixels are translated first.
   XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
   XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
   sync();
}

void XWindow::click(int x, int y, int button)
{
   move(x, y);
   // The pauses keep the motion, the press and the release apart in time, rather than arriving as
   // one burst.
   pause_ms(40);
   XTestFakeButtonEvent(dpy, button, True, CurrentTime);
   sync();
   pause_ms(60);
   XTestFakeButtonEvent(dpy, button, False, CurrentTime);
   sync();
   pause_ms(40);
}

void XWindow::button(bool down, int button)
{
   XTestFakeButtonEvent(dpy, button, down, CurrentTime);
   sync();
}

unsigned XWindow::keycode(const char *keysym_name)
{
   // An unknown keysym name gives NoSymbol, and XKeysymToKeycode then returns 0.
   return XKeysymToKeycode(dpy, XStringToKeysym(keysym_name));
}

void XWindow::key_down(const char *keysym_name)
{
   XTestFakeKeyEvent(dpy, keycode(keysym_name), True, CurrentTime);
   sync();
}

void XWindow::key_up(const char *keysym_name)
{
   XTestFakeKeyEvent(dpy, keycode(keysym_name), False, CurrentTime);
   sync();
}

void XWindow::press(const char *keysym_name)
{
   key_down(keysym_name);
   pause_ms(40);
   key_up(keysym_name);
   pause_ms(40);
}

void XWindow::close_request()
{
   // This builds the ICCCM close request: a zeroed ClientMessage of type WM_PROTOCOLS with
   // WM_DELETE_WINDOW in the first data word. An empty event mask delivers it to the client that
   // created win.
   XEvent ev = {};
   ev.xclient.type = ClientMessage;
   ev.xclient.window = win;
   ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
   ev.xclient.format = 32;
   ev.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
   ev.xclient.data.l[1] = CurrentTime;
   XSendEvent(dpy, win, False, NoEventMask, &ev);
   sync();
}
