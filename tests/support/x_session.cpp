#include "x_session.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iostream>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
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
   const char *dir = getenv("SETUP_BUILD_DIR");
   return dir ? dir : SETUP_BUILD_DIR_DEFAULT;
}

namespace {

/* keep_fd: a descriptor the program inherits (the others close on exec) */
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const std::string &cwd, const std::string &err_file, int keep_fd = -1, bool as_player = false)
{
   pid_t parent = getpid();
   pid_t pid = fork();
   if (pid != 0)
      return pid;
   /* a test that dies leaves no server or program behind */
   prctl(PR_SET_PDEATHSIG, SIGKILL);
   if (getppid() != parent)
      _exit(127);
   if (keep_fd >= 0)
      fcntl(keep_fd, F_SETFD, 0);
   if (!cwd.empty() && chdir(cwd.c_str()) != 0)
      _exit(127);
   int null = open("/dev/null", O_RDWR);
   dup2(null, 0);
   dup2(null, 1);
   int err = err_file.empty() ? null : open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
   dup2(err, 2);
   for (const std::string &e : env)
      putenv(strdup(e.c_str()));
   if (as_player && SharedFolder::in_use()) {
      const gid_t groups[] = { SharedFolder::group };
      if (setgroups(1, groups) != 0 || setgid(SharedFolder::player) != 0 || setuid(SharedFolder::player) != 0)
         _exit(127);
   }
   std::vector<char *> args;
   for (const std::string &a : argv)
      args.push_back(const_cast<char *>(a.c_str()));
   args.push_back(nullptr);
   execvp(args[0], args.data());
   _exit(127);
}

} // namespace

/* The display number comes from Xvfb itself (-displayfd): it takes the first
 * number whose lock file it can create, so two servers started at the same
 * time, by these tests or by anything else on the machine, never share one.
 * A server that does not come up is tried again. */
XServer::XServer(int depth)
{
   for (int attempt = 0; attempt < 3 && pid <= 0; attempt++)
      start(depth);
}

void XServer::start(int depth)
{
   int fds[2];
   if (pipe2(fds, O_CLOEXEC) != 0)
      return;
   pid = spawn({ "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                 "640x480x" + std::to_string(depth), "-nolisten", "tcp", "-noreset" },
               {}, "", "", fds[1]);
   close(fds[1]);
   /* the number, then a newline, once the server takes connections */
   std::string number;
   auto end = steady_clock::now() + seconds(30);
   for (;;) {
      int left = (int)duration_cast<milliseconds>(end - steady_clock::now()).count();
      pollfd p = { fds[0], POLLIN, 0 };
      if (left <= 0 || poll(&p, 1, left) <= 0)
         break;
      char c;
      ssize_t n = read(fds[0], &c, 1);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0 || c == '\n')
         break;
      number += c;
   }
   close(fds[0]);
   Display *d = nullptr;
   if (!number.empty()) {
      name = ":" + number;
      d = XOpenDisplay(name.c_str());
   }
   if (d) {
      XCloseDisplay(d);
      return;
   }
   kill(pid, SIGKILL);
   waitpid(pid, nullptr, 0);
   pid = -1;
}

void XServer::kill_now()
{
   if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
   }
}

XServer::~XServer()
{
   if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
   }
}

bool SharedFolder::in_use()
{
   return getenv("SETUP_TEST_AS_PLAYER") && geteuid() == 0;
}

namespace {

/* The other member's, the group's to write (mode: the folder's or the
 * file's permissions).  A failure shows in the tests' checks of the group. */
void give_to_the_group(const std::string &name, mode_t mode)
{
   if (SharedFolder::in_use() && (chown(name.c_str(), SharedFolder::owner, SharedFolder::group) != 0 ||
                                  chmod(name.c_str(), mode) != 0))
      std::cerr << "cannot give " << name << " to the shared group: " << strerror(errno) << "\n";
}

} // namespace

Install::Install(const std::vector<std::string> &files, const std::string &from)
{
   char tmpl[] = "/tmp/setup-e2e-XXXXXX";
   folder = mkdtemp(tmpl);
   give_to_the_group(folder, 0775);
   for (const std::string &f : files) {
      fs::copy_file((from.empty() ? build_dir() : from) + "/" + f, folder + "/" + f);
      give_to_the_group(folder + "/" + f, (mode_t)fs::status(folder + "/" + f).permissions());
   }
}

Install::~Install()
{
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
   std::ofstream(file(name), std::ios::binary) << content;
   give_to_the_group(file(name), 0664);
}

bool Install::exists(const std::string &name) const
{
   return fs::exists(file(name));
}

Process::Process(const std::string &exe, const std::string &display, const std::string &cwd,
                 const std::vector<std::string> &extra_env, bool as_player)
   : Process(std::vector<std::string>{ exe }, display, cwd, extra_env, as_player)
{
}

Process::Process(const std::vector<std::string> &argv, const std::string &display, const std::string &cwd,
                 const std::vector<std::string> &extra_env, bool as_player)
{
   char tmpl[] = "/tmp/setup-stderr-XXXXXX";
   int fd = mkstemp(tmpl);
   close(fd);
   err_file = tmpl;
   std::vector<std::string> env = extra_env;
   env.push_back("DISPLAY=" + display);
   pid = spawn(argv, env, cwd, err_file, -1, as_player);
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
   if (status != -1 || pid <= 0)
      return false;
   int st;
   if (waitpid(pid, &st, WNOHANG) == pid) {
      status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return false;
   }
   return true;
}

int Process::wait(milliseconds timeout)
{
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

XWindow::XWindow(const std::string &display, pid_t program) : program(program)
{
   /* a window that closes while it is looked at is no reason to end the
    * tests: the call that failed reports nothing */
   XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
   dpy = XOpenDisplay(display.c_str());
}

XWindow::~XWindow()
{
   if (dpy)
      XCloseDisplay(dpy);
}

bool XWindow::wait_until(const std::function<bool()> &pred, milliseconds timeout)
{
   auto end = steady_clock::now() + timeout;
   for (;;) {
      if (pred())
         return true;
      if (steady_clock::now() > end)
         return false;
      std::this_thread::sleep_for(milliseconds(5));
   }
}

bool XWindow::wait_for(const std::function<bool()> &pred, const std::string &what, milliseconds timeout)
{
   if (wait_until(pred, timeout))
      return true;
   /* a picture of the moment it went wrong, beside the test's output */
   static int shots = 0;
   const char *tmp = getenv("TMPDIR");
   std::string file = std::string(tmp && *tmp ? tmp : "/tmp") + "/e2e-" + std::to_string(getpid()) + "-" +
                      std::to_string(++shots) + ".ppm";
   screenshot(file);
   std::cerr << "timed out after " << timeout.count() << " ms waiting for " << what << "; screenshot: " << file
             << "\n";
   return false;
}

bool XWindow::find(int w, int h, milliseconds timeout)
{
   if (!dpy)
      return false;
   return wait_until([&] {
      Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
      unsigned n = 0;
      if (!XQueryTree(dpy, root, &root, &parent, &children, &n))
         return false;
      /* the topmost: a window just mapped is above those that go */
      for (unsigned i = n; i-- > 0 && !win;) {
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
   return p.empty() ? Rgb{ -1, -1, -1 } : p[0];
}

bool XWindow::wait_pixel(int x, int y, Rgb c, milliseconds timeout)
{
   std::ostringstream what;
   what << c << " at " << x << "," << y;
   return wait_for([&] { return pixel(x, y) == c; }, what.str(), timeout);
}

/* The program draws its own pointer, an arrow whose tip is at the pointer's
 * place: its left edge is black from the tip down for 12 rows, and the
 * column right of it white for the 11 rows below the tip.  The library puts
 * the tip at the X pointer's place or one pixel up and left of it. */
bool XWindow::pointer_at(int x, int y)
{
   XWindowAttributes a;
   if (!XGetWindowAttributes(dpy, win, &a))
      return false;
   const Rgb black{ 0, 0, 0 }, white{ 255, 255, 255 };
   for (int tip_y = y - 1; tip_y <= y; tip_y++)
      for (int tip_x = x - 1; tip_x <= x; tip_x++) {
         if (tip_x < 0 || tip_y < 0 || tip_x + 1 >= a.width || tip_y >= a.height)
            continue;
         int h = std::min(12, a.height - tip_y);
         std::vector<Rgb> p = pixels(tip_x, tip_y, 2, h);
         bool arrow = (int)p.size() == 2 * h;
         for (int j = 0; j < h && arrow; j++)
            arrow = p[(size_t)(2 * j)] == black && (j == 0 || p[(size_t)(2 * j + 1)] == white);
         if (arrow)
            return true;
      }
   return false;
}

void XWindow::screenshot(const std::string &ppm_file)
{
   XWindowAttributes a;
   XGetWindowAttributes(dpy, win, &a);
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

void XWindow::expose()
{
   XWindowAttributes a;
   if (!XGetWindowAttributes(dpy, win, &a))
      return;
   XEvent ev = {};
   ev.xexpose.type = Expose;
   ev.xexpose.window = win;
   ev.xexpose.width = a.width;
   ev.xexpose.height = a.height;
   XSendEvent(dpy, win, False, ExposureMask, &ev);
   sync();
}

void XWindow::settle()
{
   XWindowAttributes a;
   XGetWindowAttributes(dpy, win, &a);
   move(a.width / 2, a.height / 2);
   /* and has drawn all of its first frame */
   wait_taken();
}

void XWindow::pointer_to(int x, int y)
{
   Window child;
   int rx, ry;
   XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
   XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
   sync();
}

/* For a while after it starts the library takes the pointer's moves as
 * steps from the middle of the window and drops some; when that ends it
 * puts the X pointer where its own pointer is.  So a move that the program
 * has not shown within a moment is made again, from one pixel aside. */
bool XWindow::move(int x, int y)
{
   std::ostringstream what;
   what << "the pointer at " << x << "," << y;
   auto end = steady_clock::now() + seconds(20);
   for (;;) {
      pointer_to(x, y);
      if (wait_until([&] { return pointer_at(x, y); }, milliseconds(500)))
         return true;
      if (steady_clock::now() > end)
         return wait_for([&] { return pointer_at(x, y); }, what.str(), milliseconds(0));
      pointer_to(x > 0 ? x - 1 : x + 1, y);
   }
}

/* The program's main thread runs the dialog loop, which rests between its
 * passes: each rest is a voluntary context switch of that thread. */
long XWindow::rests()
{
   std::ifstream status("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) + "/status");
   std::string line;
   while (std::getline(status, line)) {
      if (line.rfind("State:", 0) == 0) {
         size_t at = line.find_first_not_of(" \t", 6);
         if (at != std::string::npos && (line[at] == 'Z' || line[at] == 'X'))
            return -1;   /* ended, not yet waited for */
      }
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
         return std::stol(line.substr(line.find(':') + 1));
   }
   return -1;
}

/* The program reads X events in order on a thread of its own, and answers
 * an Expose by copying that part of its picture to the window again.  So a
 * pixel painted over by us, then exposed, shows the program's own colour
 * again once it has read every event sent before, the input included.
 * What the input sets off may take the dialog loop a few passes (a menu
 * closes its pop-up on one pass and itself on the next), so then the loop
 * must run two passes in which the window does not change. */
bool XWindow::wait_taken()
{
   const int x = 0, y = 0;
   Rgb marker = pixel(x, y) == Rgb{ 255, 0, 255 } ? Rgb{ 0, 255, 0 } : Rgb{ 255, 0, 255 };
   XColor c = {};
   c.red = (unsigned short)(marker.r * 257);
   c.green = (unsigned short)(marker.g * 257);
   c.blue = (unsigned short)(marker.b * 257);
   XAllocColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &c);
   GC gc = XCreateGC(dpy, win, 0, nullptr);
   XSetForeground(dpy, gc, c.pixel);
   XDrawPoint(dpy, win, gc, x, y);
   XFreeGC(dpy, gc);
   XEvent ev = {};
   ev.xexpose.type = Expose;
   ev.xexpose.window = win;
   ev.xexpose.x = x;
   ev.xexpose.y = y;
   ev.xexpose.width = 1;
   ev.xexpose.height = 1;
   XSendEvent(dpy, win, False, ExposureMask, &ev);
   sync();
   if (!wait_for([&] { return pixel(x, y) != marker; }, "the program to read its input"))
      return false;
   if (program <= 0)
      return true;
   XWindowAttributes a;
   XGetWindowAttributes(dpy, win, &a);
   std::vector<Rgb> last;
   long from = -1;
   return wait_for([&] {
      long now = rests();
      if (now < 0)
         return true;   /* the program has ended */
      if (from >= 0 && now < from + 2)
         return false;
      std::vector<Rgb> shown = pixels(0, 0, a.width, a.height);
      if (shown.empty())
         return true;   /* the window has gone */
      bool still = from >= 0 && shown == last;
      last = std::move(shown);
      from = now;
      return still;
   }, "the dialog loop to finish with the input");
}

/* The dialog engine looks at the button on its passes, so a press let go
 * before a pass has seen it is lost, and a release that a pass sees only
 * together with the next move is taken where the pointer went.  So the
 * button is held until the program shows that it took the press: something
 * near the pointer changes (a button goes down, a box is ticked, a slider
 * jumps, a menu opens), once the window has stopped changing before it; and
 * after the release the next input waits until the program has taken it. */
bool XWindow::click(int x, int y, int button)
{
   bool taken = move(x, y);
   taken = wait_taken() && taken;
   XWindowAttributes a;
   XGetWindowAttributes(dpy, win, &a);
   int x0 = std::max(0, x - 40), y0 = std::max(0, y - 40);
   int w = std::min(a.width, x + 40) - x0, h = std::min(a.height, y + 40) - y0;
   std::vector<Rgb> before = pixels(x0, y0, w, h);
   XTestFakeButtonEvent(dpy, button, True, CurrentTime);
   sync();
   std::ostringstream what;
   what << "the press at " << x << "," << y << " to show";
   taken = wait_for([&] { return pixels(x0, y0, w, h) != before; }, what.str()) && taken;
   XTestFakeButtonEvent(dpy, button, False, CurrentTime);
   sync();
   return wait_taken() && taken;
}

void XWindow::destroy()
{
   XDestroyWindow(dpy, win);
   sync();
}

void XWindow::button(bool down, int button)
{
   XTestFakeButtonEvent(dpy, button, down, CurrentTime);
   sync();
}

bool XWindow::tap(int x, int y, int button)
{
   bool there = move(x, y);
   XTestFakeButtonEvent(dpy, button, True, CurrentTime);
   XTestFakeButtonEvent(dpy, button, False, CurrentTime);
   sync();
   return there;
}

unsigned XWindow::keycode(const char *keysym_name)
{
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
   /* the key waits in the program's buffer: no pass needs to see it held;
    * but what takes the next key may depend on this one */
   key_down(keysym_name);
   key_up(keysym_name);
   wait_taken();
}

void XWindow::type_at_once(const std::vector<const char *> &keysym_names)
{
   for (const char *k : keysym_names) {
      XTestFakeKeyEvent(dpy, keycode(k), True, CurrentTime);
      XTestFakeKeyEvent(dpy, keycode(k), False, CurrentTime);
   }
   sync();
}

void XWindow::focus()
{
   XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
   sync();
}

void XWindow::close_request()
{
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
