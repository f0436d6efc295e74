#include "datafile_check.h"
#include "platform_files.h"
#include "allegro_internals.h"
#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace {

/* Far beyond any start picture; keeps what the loader allocates small. */
constexpr long MAX_DATA_SIZE = 32L << 20;
constexpr int MAX_PROPERTIES = 64;

/* Bytes in memory as a packfile, for Allegro's own LZSS decoder. */
struct Memory {
   const std::string *s;
   size_t pos;
};

int memory_getc(void *m)
{
   Memory *mem = (Memory *)m;
   return mem->pos < mem->s->size() ? (unsigned char)(*mem->s)[mem->pos++] : EOF;
}

const PACKFILE_VTABLE memory_vtable = {
   [](void *) { return 0; },                                    /* fclose */
   memory_getc,
   [](int, void *) { return EOF; },                             /* ungetc */
   [](void *p, long n, void *m) {                               /* fread */
      long got = 0;
      for (int c; got < n && (c = memory_getc(m)) != EOF; got++)
         ((unsigned char *)p)[got] = (unsigned char)c;
      return got;
   },
   [](int, void *) { return EOF; },                             /* putc */
   [](const void *, long, void *) { return 0L; },               /* fwrite */
   [](void *, int) { return -1; },                              /* fseek */
   [](void *m) { return (int)(((Memory *)m)->pos >= ((Memory *)m)->s->size()); },  /* feof */
   [](void *) { return 0; },                                    /* ferror */
};

/* Big-endian reads from the unpacked stream, as pack_mgetw and pack_mgetl
 * read it; every read past the end is noticed. */
class Stream {
public:
   explicit Stream(const std::string &bytes) : s(bytes) {}
   bool word(int &v)
   {
      if (left() < 2)
         return false;
      v = (byte(0) << 8) | byte(1);
      pos += 2;
      return true;
   }
   bool lword(int32_t &v)
   {
      if (left() < 4)
         return false;
      v = (int32_t)(((uint32_t)byte(0) << 24) | ((uint32_t)byte(1) << 16) | ((uint32_t)byte(2) << 8) |
                    (uint32_t)byte(3));
      pos += 4;
      return true;
   }
   bool skip(int64_t n)
   {
      if (n < 0 || (uint64_t)n > left())
         return false;
      pos += (size_t)n;
      return true;
   }
   bool take(int64_t n, std::string &out)
   {
      size_t from = pos;
      if (!skip(n))
         return false;
      out.assign(s, from, (size_t)n);
      return true;
   }
   /* An object packed on its own, as the loader reads it: Allegro's decoder
    * runs on the following bytes until size bytes have come out, and must
    * have used exactly the packed size stated. */
   bool unpack(int64_t packed_size, int64_t size, int64_t &budget, std::string &out)
   {
      if (size <= 0 || size > budget || packed_size < 0 || (uint64_t)packed_size > left())
         return false;
      Memory m{ &s, pos };
      PACKFILE *f = pack_fopen_vtable(&memory_vtable, &m);
      LZSS_UNPACK_DATA *lz = create_lzss_unpack_data();
      out.assign((size_t)size, '\0');
      int got = f && lz ? lzss_read(f, lz, (int)size, (unsigned char *)out.data()) : 0;
      if (lz)
         free_lzss_unpack_data(lz);
      if (f)
         pack_fclose(f);
      if (got != size || m.pos - pos != (uint64_t)packed_size)
         return false;
      pos = m.pos;
      budget -= size;
      return true;
   }
   size_t left() const { return s.size() - pos; }
private:
   int byte(size_t i) const { return (unsigned char)s[pos + i]; }
   const std::string &s;
   size_t pos = 0;
};

std::string type_name(int32_t type)
{
   std::string name;
   for (int shift = 24; shift >= 0; shift -= 8) {
      int c = (type >> shift) & 0xFF;
      name += c >= 0x20 && c < 0x7F ? (char)c : '?';
   }
   return name;
}

/* The bitmap object as read_bitmap reads it: depth, width, height, then
 * the pixels, which must fill the object exactly. */
bool bitmap_is_whole(Stream &in, int32_t size, std::string &reason)
{
   int bits, w, h;
   if (size < 6 || !in.word(bits) || !in.word(w) || !in.word(h)) {
      reason = "a bitmap is cut short";
      return false;
   }
   int64_t bytes_per_pixel;
   switch ((short)bits) {
   case 8: bytes_per_pixel = 1; break;
   case 15: case 16: bytes_per_pixel = 2; break;
   case 24: case 32: bytes_per_pixel = 3; break;
   case -32: bytes_per_pixel = 4; break;
   default:
      reason = "a bitmap has a colour depth of " + std::to_string((short)bits);
      return false;
   }
   if (w < 1 || h < 1) {
      reason = "a bitmap is empty";
      return false;
   }
   if (6 + (int64_t)w * h * bytes_per_pixel != size) {
      reason = "a bitmap's pixels don't fill its object";
      return false;
   }
   return in.skip(size - 6);
}

/* The first object of the unpacked stream when it is a bitmap, in content
 * as its loader reads it (unpacked, if it was packed on its own).  What
 * follows it is never looked at: only this object is loaded. */
bool first_bitmap(const std::string &bytes, std::string &content, std::string &reason)
{
   Stream in(bytes);
   int32_t magic, count;
   if (!in.lword(magic) || magic != DAT_MAGIC) {
      reason = "it is not a data file";
      return false;
   }
   if (!in.lword(count) || count < 1) {
      reason = "it holds no objects";
      return false;
   }
   int32_t type;
   int properties = 0;
   for (;;) {
      if (!in.lword(type)) {
         reason = "it is cut short";
         return false;
      }
      if (type != DAT_PROPERTY)
         break;
      int32_t property_type, size;
      if (++properties > MAX_PROPERTIES || !in.lword(property_type) || !in.lword(size) || !in.skip(size)) {
         reason = "an object's properties run past the file";
         return false;
      }
   }
   if (type != DAT_BITMAP) {
      reason = "its first object is not a bitmap but of type " + type_name(type);
      return false;
   }
   int32_t file_size, data_size;
   if (!in.lword(file_size) || !in.lword(data_size)) {
      reason = "an object is cut short";
      return false;
   }
   int64_t budget = MAX_DATA_SIZE;
   if (data_size < 0) {
      if (!in.unpack(file_size, -(int64_t)data_size, budget, content)) {
         reason = "a packed object doesn't unpack to its size";
         return false;
      }
   }
   else if (file_size != data_size || !in.take(data_size, content)) {
      reason = "an object's size runs past the file";
      return false;
   }
   Stream bitmap(content);
   return bitmap_is_whole(bitmap, (int32_t)content.size(), reason);
}

/* The stream that load_datafile reads: the file unpacked by Allegro's own
 * packfile reader. */
bool unpack(const std::string &file, std::string &bytes, std::string &reason)
{
   PACKFILE *f = pack_fopen(file.c_str(), F_READ_PACKED);
   if (!f) {
      reason = "it is not an Allegro packfile";
      return false;
   }
   char buf[65536];
   long n;
   while ((n = pack_fread(buf, sizeof buf, f)) > 0) {
      bytes.append(buf, (size_t)n);
      if ((long)bytes.size() > MAX_DATA_SIZE) {
         pack_fclose(f);
         reason = "it unpacks to more than 32 MiB";
         return false;
      }
   }
   pack_fclose(f);
   return true;
}

} // namespace

namespace {

/* The checked first object of the file, read from the disk once. */
bool read_first_bitmap(const std::string &file, std::string &content, std::string &reason)
{
   long long size = 0;
   FileKind kind = platform_file_kind(file, size);
   if (kind == FileKind::missing) {
      reason = "it is missing";
      return false;
   }
   /* a FIFO would keep the reader waiting */
   if (kind != FileKind::regular) {
      reason = "it is not a regular file";
      return false;
   }
   if (size > MAX_DATA_SIZE) {
      reason = "it is larger than 32 MiB";
      return false;
   }
   std::string bytes;
   return unpack(file, bytes, reason) && first_bitmap(bytes, content, reason);
}

/* Allegro's own bitmap loader, the one load_datafile would use, given the
 * checked object from memory. */
BITMAP *load_bitmap_object(const std::string &content)
{
   datafile_object_loader load = allegro_datafile_loader(DAT_BITMAP);
   if (!load)
      return nullptr;
   Memory m{ &content, 0 };
   PACKFILE *f = pack_fopen_vtable(&memory_vtable, &m);
   if (!f)
      return nullptr;
   BITMAP *bmp = (BITMAP *)load(f, (long)content.size());
   pack_fclose(f);
   return bmp;
}

} // namespace

bool datafile_is_safe(const std::string &file, std::string &reason)
{
   std::string content;
   return read_first_bitmap(file, content, reason);
}

DATAFILE *load_checked_datafile(const std::string &file)
{
   std::string content, reason;
   BITMAP *bmp = read_first_bitmap(file, content, reason) ? load_bitmap_object(content) : nullptr;
   if (!bmp && reason.empty())
      reason = "the bitmap could not be loaded";
   DATAFILE *d = bmp ? (DATAFILE *)calloc(2, sizeof(DATAFILE)) : nullptr;
   if (!d) {
      if (bmp)
         destroy_bitmap(bmp);
      fprintf(stderr, "setup: the start picture is not shown: %s: %s\n", file.c_str(), reason.c_str());
      return nullptr;
   }
   /* as load_datafile gives it, so that unload_datafile frees it */
   d[0] = { bmp, DAT_BITMAP, (long)content.size(), nullptr };
   d[1] = { nullptr, DAT_END, 0, nullptr };
   return d;
}
