// Meshes from glTF 2.0 files (".gltf" with its buffers, or ".glb"), read through tinygltf.
//
// How a generator writes a mesh the engine reads (see also README "Meshes"):
//   - glTF is right-handed, ours is left-handed: the engine mirrors x on load, so write every
//     position and normal as (-x, y, z) of the engine's coordinates, and wind each triangle
//     counter-clockwise seen from its front (the glTF rule).
//   - One file is one Mesh: every primitive of every node of the default scene (node transforms
//     applied), each primitive a sub-mesh with its own material, triangles only.
//   - Attributes POSITION (float VEC3), NORMAL (float VEC3, else computed), TEXCOORD_0 (float
//     VEC2); indices unsigned byte, short or int (or none: consecutive triangles).
//   - A material named like a material resource ("CarMaterials/carpaint_main",
//     "TestTrack/Asphalt") is that shared material; a name with a "/" that names no material is
//     an error; other materials are built from pbrMetallicRoughness (base colour and texture,
//     metallic, roughness) and emissiveFactor; a texture's image uri names a PNG beside the file.
// A broken file (missing buffer, an accessor out of its buffer or of the wrong type) gives the
// data error naming the file and what is wrong, and no mesh; an unknown material gives the error
// and a plain grey material in its place.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Element (row, column) sits at m[column * 4 + row], so m[12], m[13] and m[14] hold the
// translation. The default is the identity: NodeMatrix starts from it and LoadGltf passes it as
// the parent of the root nodes.
struct Mat {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major, as glTF
    Vec3 Point(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Leaves out the translation in m[12] to m[14], so moving a node does not turn its normals.
    // The length follows the node's scale, which is why AddMesh normalizes the result.
    Vec3 Direction(Vec3 d) const {
        return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z};
    }
    // The product applies b first and then this matrix. With this moving x by 5 and b scaling by
    // 2, m[0] comes out 2 and m[12] comes out 5, so a point at x = 1 lands at 7.
    Mat operator*(const Mat& b) const {
        Mat r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

// A node's transform relative to its parent. A full 16-number matrix wins; otherwise it is built
// as translation * rotation * scale, and a part whose array has another length keeps its identity
// value.
Mat NodeMatrix(const tinygltf::Node& n) {
    Mat r;
    if (n.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return r;
    }
    double tx = 0, ty = 0, tz = 0, qx = 0, qy = 0, qz = 0, qw = 1, sx = 1, sy = 1, sz = 1;
    if (n.translation.size() == 3) tx = n.translation[0], ty = n.translation[1], tz = n.translation[2];
    // glTF stores the quaternion as x, y, z, w. It is used as given, and the formula below is a
    // pure rotation only for one of unit length.
    if (n.rotation.size() == 4) qx = n.rotation[0], qy = n.rotation[1], qz = n.rotation[2], qw = n.rotation[3];
    if (n.scale.size() == 3) sx = n.scale[0], sy = n.scale[1], sz = n.scale[2];
    // Each row of this initializer is a column of the rotation. A quarter turn about z has qz = qw
    // = 0.7071, which makes the first column (0, 1, 0): the x axis turns onto y.
    double rot[9] = {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qz * qw),     2 * (qx * qz - qy * qw),
                     2 * (qx * qy - qz * qw),     1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qx * qw),
                     2 * (qx * qz + qy * qw),     2 * (qy * qz - qx * qw),     1 - 2 * (qx * qx + qy * qy)};
    double s[3] = {sx, sy, sz};
    // Multiplying column c by s[c] scales along the node's own axes before the rotation. With the
    // quarter turn about z and sx = 3, the point (1, 0, 0) goes to (0, 3, 0).
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c * 4 + row] = static_cast<float>(rot[c * 3 + row] * s[c]);
    r.m[12] = static_cast<float>(tx);
    r.m[13] = static_cast<float>(ty);
    r.m[14] = static_cast<float>(tz);
    return r;
}

// Reads one accessor after checking that it lies inside its buffer and has the expected form.
class Reader {
   public:
    Reader(const tinygltf::Model& model, std::string* error) : model(model), error(error) {}

    // Fills *out with the numbers packed tightly, component k of element i at i * n + k, whatever
    // the stride in the file. On false the reason is in *error and *out may be partly filled. *out
    // must arrive empty, because resize zeroes just the elements it adds.
    bool Floats(int index, int type, const char* what, std::vector<float>* out, size_t* count) {
        const tinygltf::Accessor* a = Check(index, what);
        if (!a) return false;
        if (a->type != type || a->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || a->normalized)
            return Fail(std::string(what) + " accessor " + std::to_string(index) + " must be float " +
                        (type == TINYGLTF_TYPE_VEC3 ? "VEC3" : "VEC2"));
        size_t n = static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
        *count = a->count;
        out->resize(a->count * n);
        // This has to come before Base and Stride, which index bufferViews with a.bufferView and
        // do not test it for -1.
        if (a->bufferView < 0) return true;  // all zeros
        const unsigned char* base = Base(*a);
        size_t stride = Stride(*a);
        // With positions and normals interleaved the stride is 24: element 2 starts 48 bytes after
        // base and its y is at 52, going to (*out)[7]. memcpy is used because the file's bytes
        // need not be aligned for a float.
        for (size_t i = 0; i < a->count; ++i) {
            const auto* p = reinterpret_cast<const unsigned char*>(base + i * stride);
            for (size_t k = 0; k < n; ++k) std::memcpy(&(*out)[i * n + k], p + k * sizeof(float), sizeof(float));
        }
        // One NaN or infinity would spread through the node transform into the mesh's vertices, so
        // it is refused here, where the accessor can still be named.
        for (float v : *out)
            if (!std::isfinite(v))
                return Fail(std::string(what) + " accessor " + std::to_string(index) +
                            " holds a number that is not finite");
        return true;
    }

    // Widens the three index formats to 32 bits. The values are not compared with a vertex count
    // here, as the reader does not know it; AddMesh does that.
    bool Indices(int index, std::vector<uint32_t>* out) {
        const tinygltf::Accessor* a = Check(index, "indices");
        if (!a) return false;
        if (a->type != TINYGLTF_TYPE_SCALAR || (a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                                a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                                a->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            return Fail("indices accessor " + std::to_string(index) + " must be unsigned byte, short or int SCALAR");
        // Unlike Floats, a missing view is an error here: all-zero indices would give nothing but
        // triangles collapsed onto one vertex.
        if (a->bufferView < 0) return Fail("indices accessor " + std::to_string(index) + " has no buffer view");
        out->resize(a->count);
        const unsigned char* base = Base(*a);
        size_t stride = Stride(*a);
        for (size_t i = 0; i < a->count; ++i) {
            const unsigned char* p = base + i * stride;
            if (a->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                (*out)[i] = *p;
            } else if (a->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                uint16_t v;
                std::memcpy(&v, p, 2);
                (*out)[i] = v;
            } else {
                std::memcpy(&(*out)[i], p, 4);
            }
        }
        return true;
    }

    // Returns false so that a caller can report and leave in one statement. It replaces any
    // earlier text in *error.
    bool Fail(const std::string& what) {
        *error = what;
        return false;
    }

   private:
    // Follows the chain accessor, buffer view, buffer, testing each index before it is used, then
    // the byte ranges. Null means that *error is set. An accessor without a view is also returned,
    // so callers must test bufferView before they touch any data.
    const tinygltf::Accessor* Check(int index, const char* what) {
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
            Fail(std::string(what) + " names accessor " + std::to_string(index) + ", which does not exist");
            return nullptr;
        }
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
        if (a.sparse.isSparse) {
            Fail(std::string(what) + " accessor " + std::to_string(index) + " is sparse (not supported)");
            return nullptr;
        }
        if (a.bufferView < 0) return &a;
        if (a.bufferView >= static_cast<int>(model.bufferViews.size())) {
            Fail(std::string(what) + " accessor " + std::to_string(index) + " names buffer view " +
                 std::to_string(a.bufferView) + ", which does not exist");
            return nullptr;
        }
        const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size())) {
            Fail("buffer view " + std::to_string(a.bufferView) + " names buffer " + std::to_string(v.buffer) +
                 ", which does not exist");
            return nullptr;
        }
        const tinygltf::Buffer& b = model.buffers[static_cast<size_t>(v.buffer)];
        if (v.byteOffset + v.byteLength > b.data.size()) {
            Fail("buffer view " + std::to_string(a.bufferView) + " runs past the end of buffer " +
                 std::to_string(v.buffer) + " (" + std::to_string(v.byteOffset + v.byteLength) + " of " +
                 std::to_string(b.data.size()) + " bytes)");
            return nullptr;
        }
        // tinygltf answers -1 for a component type or a type it does not know, so one unknown
        // value makes the product negative.
        int elem = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                   tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (elem <= 0) {
            Fail(std::string(what) + " accessor " + std::to_string(index) + " has an unknown component type or type");
            return nullptr;
        }
        size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(elem);
        // The last element needs its own bytes but no full stride after it. Three normals at
        // offset 12 with stride 24 need 12 + 24 * 2 + 12 = 72 bytes, so a 72-byte view is enough.
        // A count of 0 is handled apart because count - 1 would wrap around.
        size_t need = a.count == 0 ? 0 : a.byteOffset + stride * (a.count - 1) + static_cast<size_t>(elem);
        if (need > v.byteLength) {
            Fail(std::string(what) + " accessor " + std::to_string(index) + " runs past the end of buffer view " +
                 std::to_string(a.bufferView) + " (" + std::to_string(need) + " of " + std::to_string(v.byteLength) +
                 " bytes)");
            return nullptr;
        }
        return &a;
    }
    // Call it only for an accessor that Check has accepted and that has a view. The pointer leads
    // into the model's own buffer, so it holds as long as the model is alive and unchanged.
    const unsigned char* Base(const tinygltf::Accessor& a) const {
        const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        return model.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
    }
    // Must follow the same rule as the stride in Check (0 means tightly packed), or the range
    // tested there would not be the range read.
    size_t Stride(const tinygltf::Accessor& a) const {
        const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.byteStride) return v.byteStride;
        return static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
                                   tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
    }

    // The model and the error string are borrowed, so both must outlive the reader.
    const tinygltf::Model& model;
    std::string* error;
};

// Turns a glTF factor array into a colour. Fewer than three numbers give the fallback, and exactly
// three, as in emissiveFactor, give alpha 1.
Color FactorColor(const std::vector<double>& f, Color fallback) {
    if (f.size() < 3) return fallback;
    return {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
            f.size() > 3 ? static_cast<float>(f[3]) : 1.0f};
}

// Our material for a glTF material: a shared one by resource path, else one made from its factors.
std::shared_ptr<Material> MapMaterial(Resources& res, const tinygltf::Model& model, const tinygltf::Material& m,
                                      const std::string& folder, const std::string& fileName) {
    // Asking first means a name that is no resource is not loaded at all. If the resource exists
    // but does not load, control falls through: a name with a slash gets the error below, any
    // other is built from its factors.
    if (!m.name.empty() && res.Exists(m.name, "Material"))
        if (auto shared = res.Load<Material>(m.name)) return shared;
    // The slash marks a name meant as a resource path, so it is reported rather than quietly built
    // from factors. Returning grey instead of null lets the rest of the mesh load.
    if (m.name.find('/') != std::string::npos) {
        Log::Error(fileName + ": unknown material " + m.name + " (no such material resource)");
        auto grey = std::make_shared<Material>();
        grey->SetMainColor({0.6f, 0.6f, 0.6f, 1});
        return grey;
    }
    auto out = std::make_shared<Material>();
    const auto& pbr = m.pbrMetallicRoughness;
    Color base = FactorColor(pbr.baseColorFactor, {1, 1, 1, 1});
    out->SetMainColor(base);
    out->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
    // The engine's property runs opposite to roughness: a roughness of 0.25 becomes a glossiness
    // of 0.75.
    out->SetFloat("_Glossiness", 1.0f - static_cast<float>(pbr.roughnessFactor));
    Color emissive = FactorColor(m.emissiveFactor, {0, 0, 0, 1});
    if (emissive.r + emissive.g + emissive.b > 0) out->SetColor("_EmissionColor", emissive);
    // A queue of 3000 puts the material among the blended ones drawn after opaque geometry. A base
    // alpha below 1 is enough, even when alphaMode does not say BLEND.
    if (m.alphaMode == "BLEND" || base.a < 1) out->renderQueue = 3000;
    int tex = pbr.baseColorTexture.index;
    // An index of -1 means no base colour texture. That and an index out of range both leave the
    // material untextured without a message.
    if (tex >= 0 && tex < static_cast<int>(model.textures.size())) {
        int img = model.textures[static_cast<size_t>(tex)].source;
        if (img >= 0 && img < static_cast<int>(model.images.size())) {
            std::string uri = model.images[static_cast<size_t>(img)].uri;
            // Resources are loaded by a path without extension, relative to the mesh's folder:
            // "paint/body.png" beside a mesh in "Cars" becomes "Cars/paint/body".
            std::string stem = fs::path(uri).replace_extension().generic_string();
            std::string path = folder.empty() ? stem : folder + "/" + stem;
            auto t = res.Load<Texture>(path);
            if (t)
                out->SetTexture("_MainTex", t);
            else
                Log::Error(fileName + ": material " + m.name + " names image " + uri + ", which is missing");
        }
    }
    return out;
}

// Images are ours to load, as textures by path: tinygltf is told not to decode them.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // Returning true counts the image as handled; false would make tinygltf fail the whole file.
    return true;
}

// Walks the nodes and appends their geometry to one mesh. LoadGltf fills it by position in a
// braced list, so the order of these fields matters. The references and the error pointer are
// borrowed and must outlive it. After a failure the mesh may hold some primitives already, and
// LoadGltf drops it.
struct Builder {
    Resources& res;
    const tinygltf::Model& model;
    std::string fileName;
    std::string folder;
    Mesh& mesh;
    std::string* error;
    std::vector<std::shared_ptr<Material>> materials;  // by glTF index, made on first use
    std::shared_ptr<Material> fallback;

    // Does not return null, so a bad material does not stop the load: white for a primitive that
    // names none, grey for an index past the list, else the material from its slot.
    std::shared_ptr<Material> MaterialAt(int index) {
        // A primitive without a material has index -1. All such primitives of the file share this
        // one white material.
        if (index < 0) {
            if (!fallback) {
                fallback = std::make_shared<Material>();
                fallback->SetMainColor({1, 1, 1, 1});
            }
            return fallback;
        }
        // An index past the list has no slot to be kept in, so each primitive with one logs the
        // error and gets a grey material of its own.
        if (index >= static_cast<int>(model.materials.size())) {
            Log::Error(fileName + ": unknown material " + std::to_string(index) + " (the file has " +
                       std::to_string(model.materials.size()) + ")");
            auto grey = std::make_shared<Material>();
            grey->SetMainColor({0.6f, 0.6f, 0.6f, 1});
            return grey;
        }
        auto& slot = materials[static_cast<size_t>(index)];
        if (!slot) slot = MapMaterial(res, model, model.materials[static_cast<size_t>(index)], folder, fileName);
        return slot;
    }

    // Appends each primitive as a sub-mesh with the transform baked into its vertices, so a mesh
    // used by two nodes is added twice. A primitive is read and checked in full before anything of
    // it goes into the mesh.
    bool AddMesh(int meshIndex, const Mat& transform) {
        if (meshIndex < 0 || meshIndex >= static_cast<int>(model.meshes.size()))
            return Reader(model, error)
                .Fail("a node names mesh " + std::to_string(meshIndex) + ", which does not exist");
        const tinygltf::Mesh& m = model.meshes[static_cast<size_t>(meshIndex)];
        Reader read(model, error);
        for (size_t pi = 0; pi < m.primitives.size(); ++pi) {
            const tinygltf::Primitive& p = m.primitives[pi];
            std::string where = "mesh " + std::to_string(meshIndex) + " primitive " + std::to_string(pi) + ": ";
            // A mode of -1 means none was set, which glTF takes as triangles.
            if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
                return read.Fail(where + "mode " + std::to_string(p.mode) + " is not triangles");
            auto pos = p.attributes.find("POSITION");
            if (pos == p.attributes.end()) return read.Fail(where + "has no POSITION");
            std::vector<float> positions, normals, uvs;
            size_t count = 0, n = 0;
            // The reader knows the accessor but not who asked for it, so Prefix adds the mesh and
            // primitive to its text. Errors raised directly with Fail below already start with
            // them.
            if (!read.Floats(pos->second, TINYGLTF_TYPE_VEC3, "POSITION", &positions, &count)) return Prefix(where);
            if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
                if (!read.Floats(it->second, TINYGLTF_TYPE_VEC3, "NORMAL", &normals, &n)) return Prefix(where);
                // Normals and texture coordinates are read with the position's index further down,
                // so a shorter array would be read past its end.
                if (n != count)
                    return read.Fail(where + "NORMAL has " + std::to_string(n) + " entries for " +
                                     std::to_string(count) + " positions");
            }
            if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
                if (!read.Floats(it->second, TINYGLTF_TYPE_VEC2, "TEXCOORD_0", &uvs, &n)) return Prefix(where);
                if (n != count)
                    return read.Fail(where + "TEXCOORD_0 has " + std::to_string(n) + " entries for " +
                                     std::to_string(count) + " positions");
            }
            std::vector<uint32_t> idx;
            if (p.indices >= 0) {
                if (!read.Indices(p.indices, &idx)) return Prefix(where);
            } else {
                // Without indices the vertices are taken in order: six positions give 0 to 5,
                // which is two triangles.
                idx.resize(count);
                for (size_t i = 0; i < count; ++i) idx[i] = static_cast<uint32_t>(i);
            }
            if (idx.size() % 3 != 0)
                return read.Fail(where + std::to_string(idx.size()) + " indices do not make whole triangles");
            // Indices count from the primitive's own first vertex, so they are compared with its
            // count before being shifted. One past it could otherwise point into another
            // primitive's vertices or beyond the mesh.
            for (uint32_t i : idx)
                if (i >= count)
                    return read.Fail(where + "index " + std::to_string(i) + " is past the " + std::to_string(count) +
                                     " vertices");

            // Taken before this primitive's vertices are appended. With 24 vertices already in the
            // mesh, its index 2 becomes 26.
            auto first = static_cast<uint32_t>(mesh.vertices.size());
            // The determinant of the upper 3x3 part, which is negative when the node transform
            // mirrors, for example with a scale of (-1, 1, 1). Two negative scales cancel out and
            // do not flip.
            bool flip = transform.m[0] * (transform.m[5] * transform.m[10] - transform.m[9] * transform.m[6]) -
                            transform.m[4] * (transform.m[1] * transform.m[10] - transform.m[9] * transform.m[2]) +
                            transform.m[8] * (transform.m[1] * transform.m[6] - transform.m[5] * transform.m[2]) <
                        0;
            for (size_t i = 0; i < count; ++i) {
                Vertex v;
                Vec3 q = transform.Point({positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]});
                // The mirroring comes after the node transform because the whole node tree is in
                // glTF's coordinates: a point transformed to (2, 1, 3) is stored as (-2, 1, 3).
                v.position = {-q.x, q.y, q.z};
                if (!normals.empty()) {
                    Vec3 nn =
                        transform.Direction({normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]}).Normalized();
                    v.normal = {-nn.x, nn.y, nn.z};
                }
                if (!uvs.empty()) v.uv = {uvs[i * 2], 1.0f - uvs[i * 2 + 1]};  // glTF's v runs down the image
                mesh.vertices.push_back(v);
            }
            // The range starts where the index list ends now, so this has to stand before the
            // triangles are appended.
            Mesh::SubMesh sub{static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(idx.size())};
            // Mirroring x turns the winding over; a mirroring node transform turns it back.
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                // For the triangle 0, 1, 2 of a first primitive, an ordinary transform stores 0,
                // 2, 1 and a mirroring one stores 0, 1, 2.
                uint32_t a = first + idx[t], b = first + idx[t + 1], c = first + idx[t + 2];
                if (flip)
                    mesh.indices.insert(mesh.indices.end(), {a, b, c});
                else
                    mesh.indices.insert(mesh.indices.end(), {a, c, b});
            }
            if (normals.empty()) needNormals = true;
            // The sub-mesh and its material are pushed together so that both lists keep the same
            // index.
            mesh.subMeshes.push_back(sub);
            mesh.materials.push_back(MaterialAt(p.material));
        }
        return true;
    }

    // Adds the node's mesh and then its children, depth first, handing each child the combined
    // transform. The first failure ends the whole walk, with *error set.
    bool AddNode(int index, const Mat& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()))
            return Reader(model, error).Fail("node " + std::to_string(index) + " does not exist");
        // Roots are at depth 0. A node that is its own descendant would recurse until the stack
        // ran out; here it fails on reaching depth 65.
        if (depth > 64) return Reader(model, error).Fail("nodes nest deeper than 64 (a cycle?)");
        const tinygltf::Node& n = model.nodes[static_cast<size_t>(index)];
        // The parent goes on the left, so a vertex passes through its own node's transform first
        // and the root's last.
        Mat m = parent * NodeMatrix(n);
        if (n.mesh >= 0 && !AddMesh(n.mesh, m)) return false;
        for (int c : n.children)
            if (!AddNode(c, m, depth + 1)) return false;
        return true;
    }

    // Expects *error to be set already by the reader. Returns false, like Fail, so it can end a
    // statement.
    bool Prefix(const std::string& where) {
        *error = where + *error;
        return false;
    }

    // Set by any primitive that came without normals. LoadGltf acts on it once, after all the
    // geometry is in.
    bool needNormals = false;
};

// Reads the file, checks its JSON, lets tinygltf build the model, then has Builder turn it into a
// mesh. Each failure returns null with *error starting from the resource-style file name, not the
// full path on disk.
std::shared_ptr<Resource> LoadGltf(Resources& res, const std::string& file, const std::string& path,
                                   std::string* error) {
    std::string ext = fs::path(file).extension().string();
    std::string fileName = "Resources/" + path + ext;
    // tinygltf's JSON reader recurses without a limit and takes any number: our reader, with its
    // depth, number and UTF-8 checks, sees the JSON first, and the file is read under the one limit.
    std::string bytes;
    if (!ReadTextFile(file, fileName, bytes, error)) return nullptr;
    // A view into bytes, not a copy, so bytes must stay unchanged while it is in use.
    std::string_view json = bytes;
    if (ext == ".glb") {
        // Header: "glTF", version, length; then the JSON chunk: its length and "JSON".
        auto word = [&](size_t at) {
            uint32_t v = 0;
            std::memcpy(&v, bytes.data() + at, sizeof v);
            return v;
        };
        // The size test must come first, since word does no range check and word(16) reads up to
        // byte 20. The JSON length is compared with what follows those 20 bytes: in a 120-byte
        // file it can be 100 at most.
        if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0 || word(16) != 0x4E4F534Au ||
            word(12) > bytes.size() - 20) {
            *error = fileName + ": not a binary glTF 2.0 file (its header or JSON chunk is missing)";
            return nullptr;
        }
        json = json.substr(20, word(12));
    }
    // Parsed for its checks alone. The tree is released right after, before tinygltf parses the
    // same text into its own model.
    nlohmann::json checked;
    if (!ParseJson(json, fileName, checked, error)) return nullptr;
    checked = nullptr;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The folder on disk where tinygltf looks for the buffers a file names by relative uri.
    std::string base = fs::path(file).parent_path().string();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto size = static_cast<unsigned int>(bytes.size());
    bool ok = ext == ".glb" ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, size, base)
                            : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, base);
    if (!ok) {
        // tinygltf names the file by its full path; ours is enough.
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        *error = fileName + ": " + (err.empty() ? "not a glTF 2.0 file" : err);
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    // The folder in resource terms, used for textures: "Cars/body" gives "Cars", and a mesh at the
    // top level gives an empty string, which MapMaterial handles.
    std::string folder = fs::path(path).parent_path().generic_string();
    Builder b{res, model, fileName, folder, *mesh, error, {}, {}};
    // One empty slot for each glTF material. MaterialAt indexes this vector after testing against
    // model.materials alone, so the sizes must match before the walk begins.
    b.materials.resize(model.materials.size());
    bool built = true;
    // Without a default scene the first one is used. If that index has no scene, the meshes are
    // added directly, untransformed, so a file holding just meshes still loads.
    int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        for (int n : model.scenes[static_cast<size_t>(scene)].nodes)
            if (!(built = b.AddNode(n, Mat{}, 0))) break;
    } else {
        for (size_t m = 0; m < model.meshes.size() && built; ++m) built = b.AddMesh(static_cast<int>(m), Mat{});
    }
    if (!built) {
        *error = fileName + ": " + *error;
        return nullptr;
    }
    // Reached, for instance, by a scene whose nodes carry no mesh: the walk succeeds but there is
    // nothing to draw.
    if (mesh->indices.empty()) {
        *error = fileName + ": holds no triangles";
        return nullptr;
    }
    if (b.needNormals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Initializing this constant registers the loader at program start. Nothing reads the value, hence
// maybe_unused. LoadGltf tells the two extensions apart itself and treats everything but ".glb" as
// text.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterType("Mesh", {".gltf", ".glb"}, LoadGltf);
    return true;
}();

}  // namespace

}  // namespace eng
