/*
 * Builds a small glTF scene as JSON and saves it as a .gltf text file with a .bin buffer beside
 * it. TwoSquares returns the document with its vertex and index bytes packed inside, so a test can
 * keep or alter its own copy. Write takes a document by value, moves those bytes to disk and drops
 * them from the text. It has to be given a document that still holds them, and the same stem as
 * TwoSquares, since the buffer's uri is built from that stem.
 */
#pragma once
// Writes small glTF files for tests: two squares facing up, one per primitive, under a node
// lifted by 1. In glTF's own coordinates the squares span x and z from 0 to 2, at y 0 and 1.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gltf_fixture {

inline std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// The document; its buffer is "<stem>.bin" beside it.
inline nlohmann::json TwoSquares(const std::string& stem, const std::string& sharedMaterial) {
    std::vector<float> pos;
    // Vertices 0 to 3 are the square at y 0, 4 to 7 the one at y 1.
    for (float y : {0.0f, 1.0f})
        for (auto [x, z] : {std::pair{0.0f, 0.0f}, {0.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, 0.0f}})
            pos.insert(pos.end(), {x, y, z});
    // Corners run counter-clockwise seen from above, glTF's front face: edges (0,0,2) and (2,0,2)
    // of the first triangle cross to +y.
    std::vector<uint16_t> idx = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    nlohmann::json j;
    j["asset"] = {{"version", "2.0"}};
    j["buffers"] = {{{"uri", stem + ".bin"}, {"byteLength", pos.size() * 4 + idx.size() * 2}}};
    // 24 floats fill bytes 0 to 95 and the 12 indices bytes 96 to 119.
    j["bufferViews"] = {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", pos.size() * 4}},
                        {{"buffer", 0}, {"byteOffset", pos.size() * 4}, {"byteLength", idx.size() * 2}}};
    // Both primitives share the one position accessor. Their index accessors split the second
    // view, six 2-byte indices each, hence the offset of 12.
    j["accessors"] = {
        {{"bufferView", 0},
         {"componentType", 5126},
         {"count", 8},
         {"type", "VEC3"},
         {"min", {0, 0, 0}},
         {"max", {2, 1, 2}}},
        {{"bufferView", 1}, {"byteOffset", 0}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}},
        {{"bufferView", 1}, {"byteOffset", 12}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}}};
    j["materials"] = {{{"name", sharedMaterial}},
                      {{"name", "Red"},
                       {"pbrMetallicRoughness",
                        {{"baseColorFactor", {1, 0, 0, 1}}, {"metallicFactor", 0.5}, {"roughnessFactor", 0.25}}}}};
    j["meshes"] = {{{"primitives",
                     {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}},
                      {{"attributes", {{"POSITION", 0}}}, {"indices", 2}, {"material", 1}}}}}};
    j["nodes"] = {{{"mesh", 0}, {"translation", {0, 1, 0}}}};
    j["scenes"] = {{{"nodes", {0}}}};
    j["scene"] = 0;
    // The buffer travels in the document's "extras" until Write puts it in its file.
    j["extras"] = {{"bin", nlohmann::json::binary_t(
                               std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(pos.data()),
                                                    reinterpret_cast<const uint8_t*>(pos.data()) + pos.size() * 4))},
                   {"bin2", nlohmann::json::binary_t(
                                std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(idx.data()),
                                                     reinterpret_cast<const uint8_t*>(idx.data()) + idx.size() * 2))}};
    return j;
}

// Writes "<folder>/<stem>.gltf" and its buffer.
inline void Write(const std::filesystem::path& folder, const std::string& stem, nlohmann::json doc) {
    std::filesystem::create_directories(folder);
    // These references point into doc, so they are valid until "extras" is erased below.
    auto& a = doc["extras"]["bin"].get_binary();
    auto& b = doc["extras"]["bin2"].get_binary();
    std::ofstream bin(folder / (stem + ".bin"), std::ios::binary);
    // Positions go first, because the second buffer view starts where they end.
    bin.write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
    bin.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    doc.erase("extras");
    std::ofstream(folder / (stem + ".gltf")) << doc.dump(1);
}

}  // namespace gltf_fixture
