/*
 * Turns a mesh's tile into a file and back. A caller computes keyOf from the geometry and settings
 * at hand and passes the key to write or read; read compares it with the stored one before it
 * looks at the payload. One hash, Fnv, serves both the key and the payload checksum. write and
 * read must handle the header fields in the same order, since nothing in the file names them.
 */
#include "engine/nav/nav_bake.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

namespace kb {

namespace {

// File layout, little-endian as the machine writes it: magic, format, key, payload size, payload
// checksum, then the payload (the Detour tile's bytes).
constexpr char kMagic[8] = {'K', 'B', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormat = 1;
// 32 bytes without padding: magic at 0, format at 8, key at 12, payload size at 20, checksum at
// 24, payload from 32.
constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 4 + 8;
constexpr std::uint64_t kMaxPayload = 64u << 20;

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  // Each byte is mixed into the running h, so order counts and data may be fed in several calls.
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

template <class T>
void put(std::ostream& out, const T& v) {
  out.write(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
T take(const std::vector<unsigned char>& in, std::size_t& at) {
  // No bounds check: read has made sure of kHeaderBytes before the first call. Copying is needed
  // because the key, at offset 12, is not aligned for a 64-bit load.
  T v;
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return v;
}

}  // namespace

std::uint64_t NavBake::keyOf(const NavGeometry& g, const NavMeshConfig& c) {
  Fnv f;
  f.value(kBuildVersion);
  for (float v : {c.agentRadius, c.agentHeight, c.agentClimb, c.agentSlope, c.cellSize, c.cellHeight}) f.value(v);
  // Counts as 64 bits: a size_t is 4 bytes in the web build and 8 on the desktop, and both must
  // find the same files fresh.
  f.value(static_cast<std::uint64_t>(g.vertices.size()));
  f.bytes(g.vertices.data(), g.vertices.size() * sizeof(glm::vec3));
  f.value(static_cast<std::uint64_t>(g.triangles.size()));
  f.bytes(g.triangles.data(), g.triangles.size() * sizeof(int));
  // vector<bool> packs its flags and has no data(), so each is hashed as one byte.
  for (bool w : g.walkable) f.value(static_cast<unsigned char>(w));
  return f.h;
}

bool NavBake::write(const std::string& path, std::uint64_t key, const NavMesh& mesh, std::string& why) {
  const std::vector<unsigned char>& tile = mesh.tileData();
  Fnv sum;
  sum.bytes(tile.data(), tile.size());
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(kMagic, sizeof kMagic);
  put(f, kFormat);
  put(f, key);
  put(f, static_cast<std::uint32_t>(tile.size()));
  put(f, sum.h);
  f.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
  // Closing flushes the buffer, so a write that fails only then still shows in the test below, as
  // does a failed open.
  f.close();
  if (!f) why = "cannot write " + path;
  return static_cast<bool>(f);
}

std::unique_ptr<NavMesh> NavBake::read(const std::string& path, std::uint64_t key, const NavMeshConfig& config,
                                       std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = "missing";
    return nullptr;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxPayload + kHeaderBytes) {
    why = "damaged: " + (ec ? ec.message() : "larger than any mesh");
    return nullptr;
  }
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (in.size() < kHeaderBytes || std::memcmp(in.data(), kMagic, 8) != 0) {
    why = "damaged: not a baked navigation mesh";
    return nullptr;
  }
  std::size_t at = 8;
  const auto format = take<std::uint32_t>(in, at);
  const auto fileKey = take<std::uint64_t>(in, at);
  const auto bytes = take<std::uint32_t>(in, at);
  const auto checksum = take<std::uint64_t>(in, at);
  // Format is tested before key and size, as another format may lay out the fields after it
  // differently.
  if (format != kFormat) {
    why = "stale: written in format " + std::to_string(format) + ", this build reads " + std::to_string(kFormat);
    return nullptr;
  }
  if (fileKey != key) {
    why = "stale: the level's geometry or build settings have changed since it was baked";
    return nullptr;
  }
  // Exact, so both a cut-off file and trailing bytes are refused: 132 bytes in all with a header
  // size of 90 gives 100 against 90. An empty mesh is a bare header of 32 bytes.
  if (in.size() != kHeaderBytes + bytes) {
    why = "damaged: " + std::to_string(in.size() - kHeaderBytes) + " bytes of mesh where the header says " +
          std::to_string(bytes);
    return nullptr;
  }
  std::vector<unsigned char> tile(in.begin() + static_cast<std::ptrdiff_t>(kHeaderBytes), in.end());
  Fnv sum;
  sum.bytes(tile.data(), tile.size());
  if (sum.h != checksum) {
    why = "damaged: its checksum does not match its contents";
    return nullptr;
  }
  // The checksum shows only that the bytes are those written. Detour may still refuse them, and
  // the exception becomes a reason like the others.
  try {
    return NavMesh::fromTileData(std::move(tile), config);
  } catch (const std::exception& e) {
    why = std::string("damaged: ") + e.what();
    return nullptr;
  }
}

}  // namespace kb
