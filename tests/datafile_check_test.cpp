/*
 * Builds data files byte by byte in memory (a four-byte file id, a four-byte data-file id, a
 * big-endian object count, then for each object a NAME property, a type id, two sizes and the
 * data) and writes them to a temporary file. It then checks that datafile_is_safe and
 * load_checked_datafile agree: an accepted file loads and leaves no reason, and a refused one
 * returns null with a reason. Tests cover plain, wholly packed and per-object packed files, every
 * truncation, a table of malformed files, and paths that are missing, folders or FIFOs.
 */
#include "datafile_check.h"
#include "headless.h"
#include <cstdint>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Keeps the low 16 bits of v, high byte first; 436 gives 0x01 0xB4 and -32 gives 0xFF 0xE0.
std::string be16(int v)
{
   return { (char)(v >> 8), (char)v };
}

std::string be32(uint32_t v)
{
   return { (char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v };
}

// Copies exactly four bytes, so type ids such as "BMP " keep their trailing space.
std::string id(const char *four)
{
   return std::string(four, 4);
}

/* One object as the dat tool writes it: its properties, type and data. */
std::string object(const char *type, const std::string &data, const std::string &name = "PICTURE")
{
   // Both size fields carry the data length, so a plain object's sizes agree; the malformed cases
   // below write these fields by hand to break that.
   return id("prop") + id("NAME") + be32((uint32_t)name.size()) + name + id(type) + be32((uint32_t)data.size()) +
          be32((uint32_t)data.size()) + data;
}

/* A bitmap of the given depth whose pixels are all the bytes px. */
std::string bitmap(int bits, int w, int h, const std::string &px)
{
   // Repeats px once per pixel, so px must hold one pixel's bytes at the given depth: bitmap(24,
   // 4, 3, 3 bytes) gives a 6-byte header plus 36 pixel bytes.
   std::string pixels;
   for (int i = 0; i < w * h; i++)
      pixels += px;
   return be16(bits) + be16(w) + be16(h) + pixels;
}

std::string datafile(const std::vector<std::string> &objects)
{
   // The count is written from the vector, so datafile({}) declares zero objects.
   std::string s = id("slh.") + id("ALL.") + be32((uint32_t)objects.size());
   for (const std::string &o : objects)
      s += o;
   return s;
}

// The shared well-formed file is 12 header bytes plus a 73-byte object, 85 in all. The truncation
// test therefore tries the lengths 0 to 84.
const std::string red_4x3 = datafile({ object("BMP ", bitmap(24, 4, 3, "\xFF\x00\x00"s)) });

class Datafile : public ::testing::Test {
protected:
   void SetUp() override
   {
      headless_screen(32);
      // The process id in the name keeps concurrent runs of the suite on separate files; TearDown
      // removes the file even when a test fails.
      file = (fs::temp_directory_path() / ("setup-dat-" + std::to_string(getpid()))).string();
   }
   void TearDown() override { fs::remove(file); }
   // Opens in binary mode and truncates, so each write replaces the whole file.
   void write(const std::string &content) { std::ofstream(file, std::ios::binary) << content; }
   /* The check's answer; when it accepts, the loader must load it all. */
   bool accepted(const std::string &content)
   {
      write(content);
      std::string reason;
      // The reason must be empty exactly when the check accepts, and the loader must return a data
      // file exactly then. Loaded data is freed at once.
      bool safe = datafile_is_safe(file, reason);
      EXPECT_EQ(safe, reason.empty()) << reason;
      DATAFILE *d = load_checked_datafile(file);
      EXPECT_EQ(safe, d != nullptr);
      if (d)
         unload_datafile(d);
      return safe;
   }
   std::string file;
};

TEST_F(Datafile, AcceptsBitmapsAndDataAndLoadsThem)
{
   write(red_4x3);
   DATAFILE *d = load_checked_datafile(file);
   ASSERT_NE(d, nullptr);
   ASSERT_EQ(d[0].type, DAT_BITMAP);
   BITMAP *b = (BITMAP *)d[0].dat;
   EXPECT_EQ(b->w, 4);
   EXPECT_EQ(b->h, 3);
   EXPECT_EQ(getpixel(b, 3, 2), makecol(255, 0, 0));
   unload_datafile(d);

   EXPECT_TRUE(accepted(datafile({ object("BMP ", bitmap(8, 1, 1, "\x07")) })));
   EXPECT_TRUE(accepted(datafile({ object("BMP ", bitmap(16, 2, 1, "\x12\x34")) })));
   // A negative depth of -32 with four bytes per pixel is accepted as well.
   EXPECT_TRUE(accepted(datafile({ object("BMP ", bitmap(-32, 1, 2, "\x01\x02\x03\x04")) })));
}

/* A game's own data file: the picture first, then whatever the game keeps
 * there, damaged or not, and bytes after the last object.  None of it but
 * the picture is loaded. */
TEST_F(Datafile, ShowsThePictureWhateverFollowsIt)
{
   const std::string picture = object("BMP ", bitmap(24, 436, 256, "\x10\x20\x30"s));
   const std::string after[] = {
      object("FONT", "\x00\x08"s), object("SAMP", "\x00\x08"s), object("MIDI", "\x00"s),
      object("RLE ", "\x00\x08"s), object("CMP ", "\x00\x08"s), object("XCMP", "\x00\x08"s),
      object("FILE", id("ALL.") + be32(0x7FFFFFFF)), be32(0xFFFFFFFF) + be32(1) + be32(1) + "x",
      id("DATA") + be32(99) + be32(99) + "x", "trailing bytes",
   };
   for (const std::string &other : after) {
      // The header counts three objects: the picture, the varying entry and a DATA object. Only
      // the picture may come back, so d[1] must be the end marker.
      write(id("slh.") + id("ALL.") + be32(3) + picture + other + object("DATA", "x"));
      DATAFILE *d = load_checked_datafile(file);
      ASSERT_NE(d, nullptr) << other;
      ASSERT_EQ(d[0].type, DAT_BITMAP);
      EXPECT_EQ(d[1].type, DAT_END);
      BITMAP *b = (BITMAP *)d[0].dat;
      EXPECT_EQ(b->w, 436);
      EXPECT_EQ(getpixel(b, 435, 255), makecol(0x10, 0x20, 0x30));
      unload_datafile(d);
   }
}

TEST_F(Datafile, AcceptsAFilePackedWhole)
{
   PACKFILE *f = pack_fopen(file.c_str(), F_WRITE_PACKED);
   ASSERT_NE(f, nullptr);
   // Drops the plain-file id because pack_fopen in packed mode writes its own header before the
   // stream.
   std::string stream = red_4x3.substr(4);
   pack_fwrite(stream.data(), (long)stream.size(), f);
   pack_fclose(f);
   std::string reason;
   EXPECT_TRUE(datafile_is_safe(file, reason)) << reason;
   DATAFILE *d = load_checked_datafile(file);
   ASSERT_NE(d, nullptr);
   EXPECT_EQ(d[0].type, DAT_BITMAP);
   unload_datafile(d);
}

/* As the dat tool packs each object on its own (-c1): the picture in a
 * packed chunk, followed by a plain one. */
TEST_F(Datafile, AcceptsObjectsPackedOneByOne)
{
   PACKFILE *f = pack_fopen(file.c_str(), F_WRITE_NOPACK);
   ASSERT_NE(f, nullptr);
   pack_mputl(DAT_MAGIC, f);
   pack_mputl(2, f);
   pack_mputl(DAT_BITMAP, f);
   // TRUE packs this chunk; the DATA chunk after it is opened with FALSE and stays plain.
   PACKFILE *chunk = pack_fopen_chunk(f, TRUE);
   ASSERT_NE(chunk, nullptr);
   std::string picture = bitmap(24, 40, 30, "\x00\xFF\x00"s);
   pack_fwrite(picture.data(), (long)picture.size(), chunk);
   f = pack_fclose_chunk(chunk);
   pack_mputl(DAT_ID('D', 'A', 'T', 'A'), f);
   chunk = pack_fopen_chunk(f, FALSE);
   pack_fwrite("after", 5, chunk);
   f = pack_fclose_chunk(chunk);
   pack_fclose(f);

   std::string reason;
   EXPECT_TRUE(datafile_is_safe(file, reason)) << reason;
   DATAFILE *d = load_checked_datafile(file);
   ASSERT_NE(d, nullptr);
   ASSERT_EQ(d[0].type, DAT_BITMAP);
   EXPECT_EQ(getpixel((BITMAP *)d[0].dat, 39, 29), makecol(0, 255, 0));
   unload_datafile(d);

   /* cut inside the picture: refused; cut after it: the picture shows */
   std::ifstream in(file, std::ios::binary);
   std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   // The last "DATA" marks the second object's type id. Every shorter prefix cuts into the packed
   // picture and must be refused; every prefix from there on holds the whole picture and must be
   // accepted.
   size_t picture_end = whole.rfind("DATA");
   for (size_t n = 0; n < whole.size(); n++)
      EXPECT_EQ(accepted(whole.substr(0, n)), n >= picture_end) << n;
}

/* load_datafile crashes on a valid file cut short; no cut passes the check. */
TEST_F(Datafile, RejectsTheFileCutAtEveryLength)
{
   // Starts at 0, so the empty file is refused too.
   for (size_t n = 0; n < red_4x3.size(); n++)
      EXPECT_FALSE(accepted(red_4x3.substr(0, n))) << n;
}

struct Bad {
   const char *name;
   std::string content;
};

/* the case's name in test listings, not its bytes */
void PrintTo(const Bad &c, std::ostream *os)
{
   *os << c.name;
}

// One NAME property with a one-byte value; repeated below to make an object with 65 properties.
const std::string props = id("prop") + id("NAME") + be32(1) + "P";

const Bad bad_files[] = {
   { "no_packfile_header", red_4x3.substr(4) },
   { "not_a_data_file", id("slh.") + "hello, world" },
   { "negative_count", id("slh.") + id("ALL.") + be32(0xFFFFFFFF) },
   { "no_objects", datafile({}) },
   { "first_object_not_a_bitmap", datafile({ object("DATA", "not a picture"), object("BMP ", bitmap(8, 1, 1, "\x07")) }) },
   { "property_past_the_end", id("slh.") + id("ALL.") + be32(1) + id("prop") + id("NAME") + be32(99) + "P" },
   { "too_many_properties", datafile({ [] {
        std::string s;
        for (int i = 0; i < 65; i++)
           s += props;
        // The DATA object's two sizes agree and its one byte is present, so only the property
        // count is wrong.
        return s + id("DATA") + be32(1) + be32(1) + "x";
     }() }) },
   { "object_past_the_end", id("slh.") + id("ALL.") + be32(1) + id("BMP ") + be32(99) + be32(99) + "x" },
   { "sizes_disagree", id("slh.") + id("ALL.") + be32(1) + id("BMP ") + be32(2) + be32(1) + "xx" },
   { "packed_object_short_of_its_size", id("slh.") + id("ALL.") + be32(1) + id("BMP ") + be32(1) + be32(0xFFFFFFF0) + "x" },
   { "packed_object_of_no_size", id("slh.") + id("ALL.") + be32(1) + id("BMP ") + be32(1) + be32(0x80000000) + "x" },
   { "bitmap_depth_4", datafile({ object("BMP ", bitmap(4, 2, 2, "\x11")) }) },
   { "bitmap_depth_7", datafile({ object("BMP ", bitmap(7, 1, 1, "\x11")) }) },
   { "bitmap_zero_wide", datafile({ object("BMP ", bitmap(24, 0, 5, "")) }) },
   { "bitmap_short_of_pixels", datafile({ object("BMP ", bitmap(24, 2, 2, "\x11\x22\x33").substr(0, 15)) }) },
   { "bitmap_with_more_than_its_pixels", datafile({ object("BMP ", bitmap(8, 2, 2, "\x11") + "x") }) },
   { "bitmap_huge_header", datafile({ object("BMP ", be16(32) + be16(65535) + be16(65535)) }) },
   { "first_a_nested_data_file", datafile({ object("FILE", id("ALL.") + be32(0)) }) },
   { "first_a_font", datafile({ object("FONT", "\x00\x08"s) }) },
   { "first_of_the_list_end_type", id("slh.") + id("ALL.") + be32(1) + be32(0xFFFFFFFF) + be32(1) + be32(1) + "x" },
};

// Reuses the fixture's temporary file and its accepted() helper for each table entry.
class DatafileRejects : public Datafile, public ::testing::WithParamInterface<Bad> {};

TEST_P(DatafileRejects, WithoutHandingItToTheLoader)
{
   EXPECT_FALSE(accepted(GetParam().content));
}

// Names each instance after the case, which PrintTo also shows in listings.
INSTANTIATE_TEST_SUITE_P(Files, DatafileRejects, ::testing::ValuesIn(bad_files),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Datafile, RejectsWhatIsNotAFileWithoutWaiting)
{
   std::string reason;
   // Nothing exists at the path yet; SetUp only chose its name.
   EXPECT_FALSE(datafile_is_safe(file, reason));   // missing
   EXPECT_EQ(reason, "it is missing");
   ASSERT_TRUE(fs::create_directory(file));
   EXPECT_FALSE(datafile_is_safe(file, reason));
   EXPECT_EQ(reason, "it is not a regular file");
#ifndef _WIN32
   fs::remove(file);
   // Opening a FIFO for reading waits for a writer, so the check must refuse it with the reason
   // for non-regular files and without blocking.
   ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
   EXPECT_FALSE(datafile_is_safe(file, reason));
   EXPECT_EQ(reason, "it is not a regular file");
#endif
}

} // namespace
