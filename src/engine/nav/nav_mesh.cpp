/*
 * Builds a one-tile navigation mesh with Recast and answers path and position queries on it
 * through Detour. build turns triangles into voxels, regions, contours and polygons, packs them
 * into a Detour tile and hands it to NavMeshData::attach; fromTileData enters at that last step
 * with a baked tile. attach also numbers the islands, the connected parts of the mesh, which
 * findPath uses to tell unreachable goals before searching. A mesh without polygons is valid: it
 * has no query, and lookups on it find nothing. Build failures are thrown as DataError.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/data_error.h"
#include "engine/nav/detail/nav_impl.h"

namespace kb {

namespace {

// Recast and Detour report failure by return value; this turns it into an exception naming the
// stage. Whatever is allocated by then must already have an owner that frees it.
void require(bool ok, const char* stage) {
  if (!ok) throw DataError(std::string("the navigation mesh build failed: ") + stage);
}

// The size of a tile with this header, laid out as dtCreateNavMeshData lays it out.
std::size_t tileBytes(const dtMeshHeader& h) {
  // Rounds up to a multiple of 4, as Detour aligns each section: 5 becomes 8, 8 stays 8. Negative
  // counts from a damaged header count as 0 below, instead of wrapping to huge sizes.
  auto a4 = [](std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); };
  auto n = [](int v) { return static_cast<std::size_t>(v < 0 ? 0 : v); };
  return a4(sizeof(dtMeshHeader)) + a4(sizeof(float) * 3 * n(h.vertCount)) + a4(sizeof(dtPoly) * n(h.polyCount)) +
         a4(sizeof(dtLink) * n(h.maxLinkCount)) + a4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
         a4(sizeof(float) * 3 * n(h.detailVertCount)) + a4(sizeof(unsigned char) * 4 * n(h.detailTriCount)) +
         a4(sizeof(dtBVNode) * n(h.bvNodeCount)) + a4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

}  // namespace

namespace detail {

// Each try widens the box fourfold: from (2, 4, 2) with grow 3 the horizontal half extents are 2,
// 8, 32 and 128. With grow 0 only the given box is searched. Returns 0 and leaves `out` alone when
// nothing is found or the mesh is empty.
dtPolyRef NavMeshData::nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& out, int grow) const {
  if (!query) return 0;
  glm::vec3 ext = halfExtents;
  for (int i = 0; i <= grow; ++i, ext *= 4.0f) {
    dtPolyRef ref = 0;
    float pt[3];
    // Detour also reports success when the box holds no polygon, so the reference has to be tested
    // too.
    if (dtStatusSucceed(query->findNearestPoly(&p.x, &ext.x, &filter, &ref, pt)) && ref) {
      out = {pt[0], pt[1], pt[2]};
      return ref;
    }
  }
  return 0;
}

// The tile number is ignored because the mesh has just one tile. Needs an attached mesh; -1 means
// the polygon has no island number.
int NavMeshData::islandOf(dtPolyRef ref) const {
  unsigned int salt = 0, tile = 0, poly = 0;
  nav->decodePolyId(ref, salt, tile, poly);
  return poly < islands.size() ? islands[poly] : -1;
}

void NavMeshData::findIslands() {
  // The cast picks the const getTile, the public one.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(nav)->getTile(0);
  if (!tile || !tile->header) return;
  const int n = tile->header->polyCount;
  islands.assign(static_cast<std::size_t>(n), -1);
  std::vector<int> stack;
  int next = 0;
  // A flood fill from each polygon not yet numbered. If 0 and 1 are linked, 2 and 3 are linked and
  // 4 stands alone, islands becomes 0, 0, 1, 1, 2.
  for (int i = 0; i < n; ++i) {
    if (islands[static_cast<std::size_t>(i)] >= 0) continue;
    islands[static_cast<std::size_t>(i)] = next;
    stack.push_back(i);
    while (!stack.empty()) {
      const dtPoly& p = tile->polys[stack.back()];
      stack.pop_back();
      for (unsigned int j = p.firstLink; j != DT_NULL_LINK; j = tile->links[j].next) {
        unsigned int salt = 0, it = 0, ip = 0;
        nav->decodePolyId(tile->links[j].ref, salt, it, ip);
        if (ip < islands.size() && islands[ip] < 0) {
          // Numbered when pushed, not when popped, so that no polygon enters the stack twice.
          islands[ip] = next;
          stack.push_back(static_cast<int>(ip));
        }
      }
    }
    ++next;
  }
}

void NavMeshData::attach() {
  const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data());
  // The size is tested first, before the header is read. The last test compares the real size with
  // the one its counts imply, so that Detour does not read past the end of a cut-off tile.
  require(tile.size() >= sizeof(dtMeshHeader) && header->magic == DT_NAVMESH_MAGIC &&
              header->version == DT_NAVMESH_VERSION && tile.size() == tileBytes(*header),
          "Detour data (not a whole tile)");
  // Detour writes links into the tile it is given and frees it with the mesh. The copy keeps
  // `tile` as it was built, which is what gets baked.
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  require(copy, "Detour data (out of memory)");
  std::memcpy(copy, tile.data(), tile.size());
  nav = dtAllocNavMesh();
  // Detour owns the copy only once init succeeds, so a failure frees it here. The mesh itself is
  // left to the destructor.
  if (!nav || dtStatusFailed(nav->init(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);
    require(false, "Detour mesh");
  }
  query = dtAllocNavMeshQuery();
  // 4096 is the number of nodes a search may use; findPath deals with a search that runs out.
  require(query && dtStatusSucceed(query->init(nav, 4096)), "Detour query");
  polygons = header->polyCount;
  findIslands();
}

// Tries half extents of 2, 8, 32, 128 and 512 horizontally and stops at the first box that holds a
// polygon of the island of `from`. Within that box the nearest one by 3D distance wins. At most
// 512 polygons are looked at per try, and `out` is set only when one is found.
dtPolyRef NavMeshData::nearestReachable(const glm::vec3& p, dtPolyRef from, glm::vec3& out) const {
  const int island = islandOf(from);
  glm::vec3 ext(2, 4, 2);
  constexpr int kMax = 512;
  dtPolyRef polys[kMax];
  for (int k = 0; k < 5; ++k, ext *= 4.0f) {
    int n = 0;
    query->queryPolygons(&p.x, &ext.x, &filter, polys, &n, kMax);
    dtPolyRef best = 0;
    float bestDist = 0.0f;
    for (int i = 0; i < n; ++i) {
      if (islandOf(polys[i]) != island) continue;
      glm::vec3 pt;
      query->closestPointOnPoly(polys[i], &p.x, &pt.x, nullptr);
      const float d = glm::distance(pt, p);
      if (!best || d < bestDist) {
        best = polys[i];
        bestDist = d;
        out = pt;
      }
    }
    if (best) return best;
  }
  return 0;
}

}  // namespace detail

namespace {

// Owns the intermediate Recast structures of one build.
struct RecastScratch {
  // All start as null so that the destructor can run after a failure at any stage.
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// The grid a build would take for the ground's bounds, refused before Recast allocates it.
void checkExtent(const float* bmin, const float* bmax, float cs) {
  // Doubles, so that neither huge spans nor the product of the two cell counts overflows. The
  // height only has to be finite.
  const double dx = static_cast<double>(bmax[0]) - bmin[0], dz = static_cast<double>(bmax[2]) - bmin[2];
  std::ostringstream out;
  if (!std::isfinite(dx) || !std::isfinite(dz) || dx > NavMeshConfig::kMaxExtent || dz > NavMeshConfig::kMaxExtent ||
      !std::isfinite(static_cast<double>(bmax[1]) - bmin[1])) {
    out << "the walkable ground spans " << dx << " by " << dz << " m, more than the " << NavMeshConfig::kMaxExtent
        << " m a navigation mesh covers";
    throw DataError(out.str());
  }
  // The added half and the rounding up keep this from falling below Recast's own rounded count:
  // 100 by 50 m with cells of 0.25 gives 401 * 201 = 80601.
  const double cells = std::ceil(dx / cs + 0.5) * std::ceil(dz / cs + 0.5);
  if (cells > NavMeshConfig::kMaxCells) {
    out << "the walkable ground spans " << dx << " by " << dz << " m: " << cells << " cells of " << cs
        << " m, more than the budget of " << NavMeshConfig::kMaxCells << " (raise cellSize or shrink the ground)";
    throw DataError(out.str());
  }
}

}  // namespace

// Measured along the corners; 0 for a path with none or one.
float NavPath::length() const {
  float d = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
  return d;
}

// Defined here, where NavMeshData is a complete type and can be deleted.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const { return data_ ? data_->polygons : 0; }

// Empty for a mesh without polygons.
const std::vector<unsigned char>& NavMesh::tileData() const { return data_->tile; }

// An empty tile gives an empty mesh, the counterpart of build finding no ground. The config is
// stored without comparing it to the tile; the match rests on the caller, as with the key in
// NavBake::read. Throws DataError when attach refuses the tile.
std::unique_ptr<NavMesh> NavMesh::fromTileData(std::vector<unsigned char> tile, const NavMeshConfig& config) {
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->config_ = config;
  mesh->data_ = std::make_unique<detail::NavMeshData>();
  mesh->data_->filter.setIncludeFlags(detail::kWalkFlag);
  mesh->data_->filter.setExcludeFlags(0);
  if (tile.empty()) return mesh;
  mesh->data_->tile = std::move(tile);
  mesh->data_->attach();
  return mesh;
}

// Throws DataError for faulty settings, ground that is too large or a failed stage. No triangles,
// or no polygon left after erosion, gives an empty mesh instead. A change here that alters the
// result for the same input needs a new NavBake::kBuildVersion, or old baked files still count as
// fresh.
std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geo, const NavMeshConfig& config) {
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->config_ = config;
  mesh->data_ = std::make_unique<detail::NavMeshData>();
  mesh->data_->filter.setIncludeFlags(detail::kWalkFlag);
  mesh->data_->filter.setExcludeFlags(0);
  // Asked before the cell sizes are divided by, and even when there is no geometry.
  if (const std::string fault = config.fault(); !fault.empty()) throw DataError(fault);
  if (geo.triangleCount() == 0) return mesh;

  const float cs = config.cellSize, ch = config.cellHeight;
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = config.agentSlope;
  // Recast counts in cells. Height and radius round up and climb rounds down, so rounding never
  // lets an agent go where it does not fit: a radius of 0.5 with cells of 0.2 is 2.5, taken as 3,
  // or 0.6 m.
  cfg.walkableHeight = static_cast<int>(std::ceil(config.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(config.agentClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(config.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas in cells, so their real size follows cellSize: with cells of 0.2, 64 cells are 2.56 m²
  // and 400 are 16 m².
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // The most vertices Detour allows in a polygon; with more, dtCreateNavMeshData fails.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;

  // Reads the vectors as one run of floats, which relies on glm::vec3 being three floats without
  // padding. There is at least one triangle by now.
  const float* verts = &geo.vertices[0].x;
  const int nverts = static_cast<int>(geo.vertices.size());
  const int ntris = static_cast<int>(geo.triangleCount());
  // Taken over all vertices, obstacles included, so a distant obstacle enlarges the grid too.
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  checkExtent(cfg.bmin, cfg.bmax, cfg.cs);
  // Geometry with no width along x or z (a sphere of radius 0, a wall seen edge-on) gives a grid of
  // no cells, which Recast rasterizes into out of bounds: give such an axis one cell.
  for (int axis : {0, 2})
    if (cfg.bmax[axis] - cfg.bmin[axis] < cs) cfg.bmax[axis] = cfg.bmin[axis] + cs;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  RecastScratch s;
  s.solid = rcAllocHeightfield();
  require(s.solid && rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
          "heightfield");
  // Ground is walkable where its slope allows; obstacles never are, but still block.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  // Judges by slope and marks only faces pointing up, which is why HullWriter fixes the winding.
  // The loop after it must come second, or the flat tops of obstacles would stay marked.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geo.triangles.data(), ntris, areas.data());
  for (int i = 0; i < ntris; ++i)
    if (!geo.walkable[static_cast<std::size_t>(i)]) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
  require(
      rcRasterizeTriangles(&ctx, verts, nverts, geo.triangles.data(), areas.data(), ntris, *s.solid, cfg.walkableClimb),
      "rasterization");
  // The order matters: this filter makes spans walkable that lie within the climb of a walkable
  // one below, and the next two take away ledges and places too low to stand in. Run last, it
  // could bring some of those back.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);

  s.chf = rcAllocCompactHeightfield();
  require(s.chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.chf),
          "compact heightfield");
  // No longer needed, and large, so it goes before the next stages allocate. The null keeps the
  // destructor from freeing it again.
  rcFreeHeightField(s.solid);
  s.solid = nullptr;
  // Takes the agent's radius off the edges, so that a path can treat the agent as a point. It must
  // come before the distance field and regions, which are made from the area that remains.
  require(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.chf), "erosion");
  require(rcBuildDistanceField(&ctx, *s.chf), "distance field");

  // The regions are grown from the distance field, so that has to exist first. The border of 0
  // fits a mesh of one tile, which has no neighbours to join.
  require(rcBuildRegions(&ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");

  s.cset = rcAllocContourSet();
  require(s.cset && rcBuildContours(&ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset), "contours");
  s.pmesh = rcAllocPolyMesh();
  require(s.pmesh && rcBuildPolyMesh(&ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh), "polygon mesh");
  s.dmesh = rcAllocPolyMeshDetail();
  require(s.dmesh &&
              rcBuildPolyMeshDetail(&ctx, *s.pmesh, *s.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.dmesh),
          "detail mesh");
  // Ground narrower than the agent can vanish in the erosion. That is an empty mesh, not an error,
  // and Detour would refuse to make a tile from it.
  if (s.pmesh->npolys == 0) return mesh;
  // Recast leaves the flags at 0, and the query filter would then pass over every polygon.
  for (int i = 0; i < s.pmesh->npolys; ++i)
    s.pmesh->flags[i] = s.pmesh->areas[i] == RC_WALKABLE_AREA ? detail::kWalkFlag : 0;

  // These fields borrow the arrays in `s`, which must live until dtCreateNavMeshData has copied
  // them.
  dtNavMeshCreateParams p{};
  p.verts = s.pmesh->verts;
  p.vertCount = s.pmesh->nverts;
  p.polys = s.pmesh->polys;
  p.polyAreas = s.pmesh->areas;
  p.polyFlags = s.pmesh->flags;
  p.polyCount = s.pmesh->npolys;
  p.nvp = s.pmesh->nvp;
  p.detailMeshes = s.dmesh->meshes;
  p.detailVerts = s.dmesh->verts;
  p.detailVertsCount = s.dmesh->nverts;
  p.detailTris = s.dmesh->tris;
  p.detailTriCount = s.dmesh->ntris;
  // In metres, unlike the cell counts in cfg.
  p.walkableHeight = config.agentHeight;
  p.walkableRadius = config.agentRadius;
  p.walkableClimb = config.agentClimb;
  rcVcopy(p.bmin, s.pmesh->bmin);
  rcVcopy(p.bmax, s.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navDataSize = 0;
  require(dtCreateNavMeshData(&p, &navData, &navDataSize), "Detour data (too many vertices for one tile?)");
  detail::NavMeshData& d = *mesh->data_;
  // attach works from d.tile, so it has to be filled first; Detour's buffer can then go.
  d.tile.assign(navData, navData + navDataSize);
  dtFree(navData);
  d.attach();
  return mesh;
}

// Searches only the given box, without the widening findPath uses, so a caller can ask whether a
// point is on or close to the mesh.
std::optional<glm::vec3> NavMesh::nearestPoint(const glm::vec3& p, const glm::vec3& halfExtents) const {
  glm::vec3 out;
  if (!data_->nearest(p, halfExtents, out, 0)) return std::nullopt;
  return out;
}

// Both ends are first moved to the mesh, searching up to 128 m away horizontally. A default
// NavPath comes back when either end finds no mesh or the search fails; Partial means the last
// corner is not the mesh point nearest the goal.
NavPath NavMesh::findPath(const glm::vec3& from, const glm::vec3& to) const {
  NavPath path;
  detail::NavMeshData& d = *data_;
  glm::vec3 start, end;
  const dtPolyRef startRef = d.nearest(from, {2, 4, 2}, start);
  dtPolyRef endRef = d.nearest(to, {2, 4, 2}, end);
  if (!startRef || !endRef) return path;
  path.status = NavPathStatus::Complete;
  // Compared before the search, which would otherwise go through the start's whole island only to
  // find no way across.
  if (d.islandOf(startRef) != d.islandOf(endRef)) {
    // Unreachable: head for the reachable point nearest the goal.
    path.status = NavPathStatus::Partial;
    endRef = d.nearestReachable(to, startRef, end);
    if (!endRef) return NavPath{};
  }
  constexpr int kMaxPolys = 1024;
  dtPolyRef polys[kMaxPolys];
  int n = 0;
  const dtStatus st = d.query->findPath(startRef, endRef, &start.x, &end.x, &d.filter, polys, &n, kMaxPolys);
  if (dtStatusFailed(st) || n == 0) return NavPath{};
  // Also true for a path of more than 1024 polygons, which Detour cuts off at the far end.
  if (polys[n - 1] != endRef) {
    // The search ran out of nodes: the path reaches as far as it got.
    path.status = NavPathStatus::Partial;
    endRef = polys[n - 1];
    // The end point must lie on the last polygon of the list for the straight path below, so the
    // goal is moved onto it.
    d.query->closestPointOnPoly(endRef, &to.x, &end.x, nullptr);
  }
  constexpr int kMaxCorners = 256;
  float corners[kMaxCorners * 3];
  int nc = 0;
  // Pulls the path tight through the polygons. Start and end are among the corners, so an
  // unobstructed run gives two; at most 256 come back.
  d.query->findStraightPath(&start.x, &end.x, polys, n, corners, nullptr, nullptr, &nc, kMaxCorners);
  for (int i = 0; i < nc; ++i) path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  return path;
}

// Collects the polygon edges with no neighbour, each with a horizontal normal pointing away from
// its polygon. An empty mesh has none.
std::vector<NavEdge> NavMesh::openEdges() const {
  std::vector<NavEdge> edges;
  const detail::NavMeshData& d = *data_;
  if (!d.nav) return edges;
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(d.nav)->getTile(0);
  if (!tile || !tile->header) return edges;
  auto vertex = [&](unsigned short i) {
    const float* v = &tile->verts[i * 3];
    return glm::vec3(v[0], v[1], v[2]);
  };
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3) continue;
    glm::vec3 centre(0.0f);
    for (int j = 0; j < poly.vertCount; ++j) centre += vertex(poly.verts[j]);
    centre /= static_cast<float>(poly.vertCount);
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.neis[j] != 0) continue;  // shared with another polygon of the tile
      NavEdge e;
      e.a = vertex(poly.verts[j]);
      e.b = vertex(poly.verts[(j + 1) % poly.vertCount]);
      // The edge turned a quarter in the horizontal plane. From (0,0,0) to (2,0,0) it is (0,0,-2),
      // then (0,0,-1); with the polygon's centre at z = 1 that already points outward, with the
      // centre at z = -1 it is flipped below.
      glm::vec3 n(e.b.z - e.a.z, 0.0f, e.a.x - e.b.x);
      // An edge with no horizontal length has no such normal, and normalizing it would divide by
      // zero.
      if (glm::length(n) < 1e-6f) continue;
      n = glm::normalize(n);
      if (glm::dot(n, (e.a + e.b) * 0.5f - centre) < 0.0f) n = -n;
      e.outward = n;
      e.island = static_cast<std::size_t>(i) < d.islands.size() ? d.islands[static_cast<std::size_t>(i)] : 0;
      edges.push_back(e);
    }
  }
  return edges;
}

// Two points with the same number can reach each other. The numbers hold within one mesh only, as
// findIslands gives them out in polygon order.
std::optional<int> NavMesh::islandNear(const glm::vec3& p, const glm::vec3& halfExtents) const {
  glm::vec3 out;
  const dtPolyRef ref = data_->nearest(p, halfExtents, out, 0);
  if (!ref) return std::nullopt;
  return data_->islandOf(ref);
}

}  // namespace kb
