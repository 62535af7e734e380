/*
 * Checks the steps that decide which Java runtime is fetched, from where, and what it may write: a
 * list key for the system and machine, the offer under that key, the entries of its manifest, and
 * the vendor or mirror address to ask first. Each test hands text or plain values straight to one
 * function and compares the result. A refusal shows as `readable` being false, as an empty
 * optional or as an empty string, depending on the function. Apart from the settings test, which
 * needs a run directory, the tests share only the digest and the small JSON builders.
 */
#include "launch/runtime_manifest.h"

#include <gtest/gtest.h>

#include "base/download_source.h"
#include "base/settings_store.h"
#include "base/json_members.h"
#include "launch/runtime_system.h"
#include "test_support.h"

using namespace brisklet;

namespace {

// Already in lower case, so it equals what the reader returns without any conversion.
const std::string digest = "0123456789abcdef0123456789abcdef01234567";

// The smallest file entry taken as valid: one raw download with address, digest and size. Tests
// alter a copy, so that a refused case differs from a readable one in a single point.
Json raw_file() { return {{"type", "file"}, {"downloads", {{"raw", {{"url", "u"}, {"sha1", digest}, {"size", 3}}}}}}; }

// The target goes in exactly as given, so climbing paths, backslashes and empty targets reach the
// reader unchanged.
Json link_to(const std::string& target) { return {{"type", "link"}, {"target", target}}; }

// The text of an object of `count` members "<prefix>0", "<prefix>1", …, each
// holding `value`, written directly: building it as a document would cost as
// much as the parse under test.
std::string many_members(int count, const std::string& prefix, const std::string& value) {
  // Prefix and value are pasted in unescaped, so the prefix must need no escaping and the value
  // must already be JSON text. A count of 2 with prefix d and value {} gives {"d0":{},"d1":{}}; a
  // count of 0 gives {}.
  std::string text = "{";
  for (int i = 0; i < count; ++i) text += (i ? ",\"" : "\"") + prefix + std::to_string(i) + "\":" + value;
  return text + "}";
}

}  // namespace

TEST(RuntimeManifest, EntriesAreReadWithTheirKinds) {
  Json lzma_file = raw_file();
  lzma_file["executable"] = true;
  // Written in capitals on purpose, to show below that the reader lowers the digest.
  lzma_file["downloads"]["lzma"] = {{"url", "v"}, {"sha1", "ABCDEF0123456789ABCDEF0123456789ABCDEF01"}, {"size", 2}};
  // The link lies in lib, so its target climbs one step to the runtime's root and comes down in
  // bin: a climb that stays inside and is allowed.
  const Json manifest = {
      {"files", {{"bin", {{"type", "directory"}}}, {"bin/java", lzma_file}, {"lib/x", link_to("../bin/java")}}}};

  const RuntimeManifest m = read_runtime_manifest(manifest.dump());

  ASSERT_TRUE(m.readable);
  // An ASSERT, because the indexing below would run past the end of a shorter vector.
  ASSERT_EQ(m.entries.size(), 3u);
  EXPECT_EQ(m.entries[0].kind, RuntimeEntryKind::directory);
  EXPECT_EQ(m.entries[1].kind, RuntimeEntryKind::file);
  EXPECT_TRUE(m.entries[1].executable);
  EXPECT_EQ(m.entries[1].raw.sha1, digest);
  EXPECT_EQ(m.entries[1].raw.size, 3);
  ASSERT_TRUE(m.entries[1].lzma);
  EXPECT_EQ(m.entries[1].lzma->sha1, "abcdef0123456789abcdef0123456789abcdef01");  // digests compare in lower case
  EXPECT_EQ(m.entries[2].kind, RuntimeEntryKind::link);
  EXPECT_EQ(m.entries[2].target, "../bin/java");
}

// Anything that could place a byte outside the runtime's folder, or a file
// that cannot be checked, refuses the whole manifest.
TEST(RuntimeManifest, UnsafeOrUncheckableManifestsAreRefused) {
  Json no_digest = raw_file();
  // The member is removed, not emptied, so this is the case of a digest that was never given.
  no_digest["downloads"]["raw"].erase("sha1");
  // Targets count from the folder the link lies in: lib/a with ../../x goes from lib to the root
  // and then above it. In "climb after a name", p/y/../.. looks as if it ends at the root, but p/y
  // is itself a link to q, so the first .. already reaches the root and the second leaves it. An
  // entry below a link would be written wherever that link points. Backslashes and drive letters
  // are refused on every system, though only some systems read them as paths.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"link to a parent", {{"a", link_to("..")}}},
      {"link climbing out of a folder", {{"lib/a", link_to("../../x")}}},
      {"absolute link", {{"a", link_to("/etc/passwd")}}},
      {"link climbing with backslashes", {{"lib/a", link_to("..\\..\\x")}}},
      {"link to a drive", {{"a", link_to("C:/x")}}},
      {"climb after a name", {{"p/y", link_to("../q")}, {"x", link_to("p/y/../..")}}},
      {"empty link", {{"a", link_to("")}}},
      {"entry below a link", {{"p", link_to("q")}, {"p/f", raw_file()}}},
      {"path with ..", {{"../f", raw_file()}}},
      {"absolute path", {{"/f", raw_file()}}},
      {"path with a backslash", {{"bin\\java", raw_file()}}},
      {"file without digest", {{"f", no_digest}}},
      {"unknown kind", {{"f", {{"type", "device"}}}}},
  };
  for (const auto& [what, files] : cases)
    EXPECT_FALSE(read_runtime_manifest(Json{{"files", files}}.dump()).readable) << what;
  // Wrong shapes and cut-off text must come back as unreadable; an exception would fail the test
  // as well.
  for (const char* text : {"", "[]", "{\"files\":[]}", "{\"files\":{\"f\":"})
    EXPECT_FALSE(read_runtime_manifest(text).readable) << text;
  // The counterpart to the refusals: ../c from folder a is c at the root, so it stays inside. A
  // reader that refused every .. would pass all the cases above and fail here.
  EXPECT_TRUE(read_runtime_manifest(Json{{"files", {{"a/b", link_to("../c")}, {"c", raw_file()}}}}.dump()).readable);
}

TEST(RuntimeManifest, TheListOffersTheRuntimeOfThePlatformAndComponent) {
  const Json offer = {{"manifest", {{"url", "m"}, {"sha1", digest}, {"size", 9}}}, {"version", {{"name", "17.0.8"}}}};
  // The list goes from platform to component to an array of offers. The array of jre-legacy is
  // empty, which is a component that is named but has nothing to offer.
  const Json list = {{"linux", {{"java-runtime-gamma", {offer}}, {"jre-legacy", Json::array()}}},
                     {"windows-x64", {{"java-runtime-delta", {offer}}}}};

  const std::optional<RuntimeOffer> found = runtime_offer(list.dump(), "linux", "java-runtime-gamma");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->manifest.url, "m");
  EXPECT_EQ(found->version_name, "17.0.8");
  // Three different misses: an empty array, a component that only another platform has, and a
  // platform that is absent. None may fall back to a neighbouring entry.
  for (const auto& [platform, component] : std::vector<std::pair<std::string, std::string>>{
           {"linux", "jre-legacy"}, {"linux", "java-runtime-delta"}, {"mac-os", "java-runtime-gamma"}})
    EXPECT_FALSE(runtime_offer(list.dump(), platform, component)) << platform << " " << component;
  EXPECT_FALSE(runtime_offer("not json", "linux", "java-runtime-gamma"));
}

// A flat object of 200,000 members is read whole, in the manifest and in the
// list alike; a builder whose cost grows with the square of the member count
// takes over a minute.
TEST(RuntimeManifest, LargeFlatDocumentsAreReadWhole) {
  constexpr int count = 200000;
  // Directories carry no downloads, so nearly all of the work lies in the number of members.
  const std::string files = many_members(count, "d", R"({"type":"directory"})");
  const RuntimeManifest m = read_runtime_manifest("{\"files\":" + files + "}");
  ASSERT_TRUE(m.readable);
  ASSERT_EQ(m.entries.size(), size_t(count));
  EXPECT_EQ(m.entries[0].path, "d0");
  // Sorted by name, d99999 would come last. Finding d199999 there shows that the entries keep the
  // order of the text.
  EXPECT_EQ(m.entries.back().path, "d" + std::to_string(count - 1));

  // Unlike the offer in the test above, this one gives no size, and it must be found all the same.
  const Json offer = {{"manifest", {{"url", "m"}, {"sha1", digest}}}, {"version", {{"name", "17.0.8"}}}};
  std::string list = many_members(count, "platform-", "{}");
  // Overwrites the closing brace with a comma, so that one more member can follow. The text added
  // next closes the array, the linux object and the whole list. The wanted platform thus stands
  // behind 200,000 others.
  list.back() = ',';
  list += R"("linux":{"java-runtime-gamma":[)" + offer.dump() + "]}}";
  const std::optional<RuntimeOffer> found = runtime_offer(list, "linux", "java-runtime-gamma");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->version_name, "17.0.8");
}

TEST(DownloadSource, EachVendorHostHasItsPlaceOnTheMirror) {
  // Starts from a test host and then sets the addresses the cases need to the vendors' own, since
  // the mapping is decided by comparing with them.
  Addresses a = addresses_on("http://vendor.test");
  a.vendor_meta = "https://piston-meta.mojang.com";
  a.vendor_files = "https://piston-data.mojang.com";
  a.libraries = "https://libraries.minecraft.net";
  a.asset_objects = "https://resources.download.minecraft.net";
  a.fabric_meta = builtin::fabric_meta;
  a.fabric_maven = builtin::fabric_maven;
  a.quilt_meta = builtin::quilt_meta;
  a.quilt_maven = builtin::quilt_maven;
  a.forge_maven = builtin::forge_maven;
  a.forge_files = builtin::forge_files;
  a.neoforge_maven = builtin::neoforge_maven;
  // The mirror has a path of its own, so the cases also show that the place on it is joined behind
  // /base.
  a.download_mirror = "https://mirror.test/base";
  // Two pairs of vendor hosts share one place each, meta and data. The NeoForge address includes
  // /releases, so that part is dropped on the mirror, while Quilt's /repository/release is kept.
  // An empty result means no place on the mirror: a path outside /releases, an unknown host, a
  // host that merely begins with a known name, and a known host with no path behind it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://piston-meta.mojang.com/mc/game/version_manifest_v2.json",
       "https://mirror.test/base/meta/mc/game/version_manifest_v2.json"},
      {"https://launchermeta.mojang.com/v1/packages/x/1.7.10.json", "https://mirror.test/base/meta/v1/packages/x/1.7.10.json"},
      {"https://piston-data.mojang.com/v1/objects/ab/client.jar", "https://mirror.test/base/data/v1/objects/ab/client.jar"},
      {"https://launcher.mojang.com/v1/objects/ab/client.jar", "https://mirror.test/base/data/v1/objects/ab/client.jar"},
      {"https://libraries.minecraft.net/a/b/1/b-1.jar", "https://mirror.test/base/libraries/a/b/1/b-1.jar"},
      {"https://resources.download.minecraft.net/ab/abcd", "https://mirror.test/base/assets/ab/abcd"},
      {"https://meta.fabricmc.net/v2/versions/game", "https://mirror.test/base/fabric-meta/v2/versions/game"},
      {"https://maven.fabricmc.net/net/fabricmc/x/1/x-1.jar", "https://mirror.test/base/fabric-maven/net/fabricmc/x/1/x-1.jar"},
      {"https://meta.quiltmc.org/v3/versions/game", "https://mirror.test/base/quilt-meta/v3/versions/game"},
      {"https://maven.quiltmc.org/repository/release/a.jar", "https://mirror.test/base/quilt-maven/repository/release/a.jar"},
      {"https://maven.minecraftforge.net/net/minecraftforge/forge/maven-metadata.xml",
       "https://mirror.test/base/forge-maven/net/minecraftforge/forge/maven-metadata.xml"},
      {"https://files.minecraftforge.net/net/minecraftforge/forge/promotions_slim.json",
       "https://mirror.test/base/forge-files/net/minecraftforge/forge/promotions_slim.json"},
      {"https://maven.neoforged.net/releases/net/neoforged/neoforge/maven-metadata.xml",
       "https://mirror.test/base/neoforge-maven/net/neoforged/neoforge/maven-metadata.xml"},
      {"https://maven.neoforged.net/snapshots/a.jar", ""},
      {"https://maven.example.net/a/b/1/b-1.jar", ""},
      {"https://libraries.minecraft.net.evil.test/a.jar", ""},
      {"https://libraries.minecraft.net", ""},
  };
  for (const auto& [vendor, mirror] : cases) EXPECT_EQ(mirror_form(vendor, a), mirror) << vendor;

  // Who answers first and who behind it: what no digest vouches for never
  // falls back to a mirror the player did not choose.
  const std::string library = "https://libraries.minecraft.net/a.jar", mirrored = "https://mirror.test/base/libraries/a.jar";
  struct Case {
    DownloadSource source;
    Vouched vouched;
    std::string first, other;
  };
  // Only one pair has no second address: the vendor chosen and no digest to check by. With the
  // mirror chosen, the vendor stands behind it in both cases.
  const std::vector<Case> sourcing = {
      {DownloadSource::vendor, Vouched::by_digest, library, mirrored},
      {DownloadSource::vendor, Vouched::by_source_only, library, ""},
      {DownloadSource::mirror, Vouched::by_digest, mirrored, library},
      {DownloadSource::mirror, Vouched::by_source_only, mirrored, library},
  };
  for (const Case& c : sourcing) {
    const SourcedAddress address = sourced_address(library, c.source, c.vouched, a);
    EXPECT_EQ(address.first, c.first);
    EXPECT_EQ(address.other, c.other);
  }
  // This host has no place on the mirror, so there is no second address even though a digest would
  // allow one.
  EXPECT_EQ(sourced_address("https://other.test/x", DownloadSource::mirror, Vouched::by_digest, a).other, "");
}

TEST(DownloadSource, TheSettingChoosesTheMirrorOnlyWhenItSaysSo) {
  // Has to exist before the first reading, which expects that no setting is stored yet.
  test::TempRunDir run_dir;
  EXPECT_EQ(chosen_download_source(), DownloadSource::vendor);
  // The text must match exactly; an unknown value counts as the vendor, just like a missing one.
  for (const auto& [value, source] : std::vector<std::pair<std::string, DownloadSource>>{
           {"镜像", DownloadSource::mirror}, {"官方", DownloadSource::vendor}, {"other", DownloadSource::vendor}}) {
    // The vendor was read before the loop and the mirror comes first in it, so a choice remembered
    // from an earlier reading would fail here.
    settings::write(settings::download_source, value);
    EXPECT_EQ(chosen_download_source(), source) << value;
  }
}

TEST(RuntimeSystem, TheListKeyFollowsTheSystemAndTheMachine) {
  struct Case {
    const char* os;
    const char* machine;
    const char* list_key;
    bool makes_links;
  };
  // An empty key means there is no runtime to look up for that pair. Links depend on the system
  // alone: Linux on aarch64 has no key and still makes links, while Windows makes none on any
  // machine.
  const Case cases[] = {
      {"linux", "x86_64", "linux", true},           {"linux", "i686", "linux-i386", true},
      {"linux", "aarch64", "", true},               {"windows", "x86_64", "windows-x64", false},
      {"windows", "i686", "windows-x86", false},    {"windows", "aarch64", "windows-arm64", false},
      {"windows", "riscv64", "", false},            {"osx", "x86_64", "", true},
  };
  for (const Case& c : cases) {
    // The names are passed in instead of being asked of the system, so every row is checked
    // wherever the tests run.
    const RuntimeSystem system = runtime_system(c.os, c.machine);
    EXPECT_EQ(system.list_key, c.list_key) << c.os << " " << c.machine;
    EXPECT_EQ(system.makes_links, c.makes_links) << c.os << " " << c.machine;
  }
}
