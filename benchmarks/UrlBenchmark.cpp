#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "Networking/Url.h"
#include "benchmarks/Benchmarks.h"
#include "benchmarks/Support/Comparison.h"
#include "tests/Support/ReferenceUrl.h"

namespace Ostrel::Networking::Benchmarks {

namespace {

/// What a desktop application asks for: update checks, downloads, interfaces of services, searches,
/// local servers, and a few with user info.
std::vector<std::string> const MIX = {
    "https://example.com",
    "https://www.example.com/",
    "http://localhost:8080/",
    "http://127.0.0.1:5000/status",
    "https://example.org/index.html",
    "https://www.example.net/about/team/",
    "https://api.example.com/v1/users",
    "https://api.example.com/v1/users/184467/avatar",
    "https://api.example.com/v2/projects/42/issues?state=open&page=2",
    "https://api.example.com/v2/search?q=printer+driver&sort=date&order=desc&limit=50",
    "https://updates.example.com/feed/stable/appcast.xml",
    "https://updates.example.com/check?app=editor&version=4.12.0&os=macos&arch=arm64",
    "https://updates.example.com/check?app=editor&version=4.12.0&channel=beta&lang=de-DE&cpu=8",
    "https://download.example.com/releases/4.12.0/editor-4.12.0-universal.dmg",
    "https://download.example.com/releases/latest/SHA256SUMS",
    "https://mirror1.example.net:8443/pub/linux/debian/dists/stable/Release",
    "https://cdn.example.net/assets/fonts/inter-v12-latin-regular.woff2",
    "https://cdn.example.net/npm/library@3.4.21/dist/library.min.js",
    "https://images.example.com/photos/2026/11/22/IMG_20261122_184501.jpg?w=1280&h=720&fit=crop",
    "https://images.example.com/thumb/640x480/8f/14/8f14e45fceea167a5a36dedd4bea2543.png",
    "https://login.example.com/oauth2/authorize?client_id=desktop&response_type=code&state=x7Yz9Q",
    "https://login.example.com/oauth2/token",
    "https://login.example.com/session?return=%2Faccount%2Fbilling&lang=en",
    "https://telemetry.example.com/v1/events?sdk=2.0.1&batch=17",
    "https://crash.example.com/submit?product=editor&build=20261119.3&channel=stable",
    "https://docs.example.com/manual/4/installation.html#requirements",
    "https://docs.example.com/manual/4/scripting/reference.html#open-file",
    "https://docs.example.com/search?q=keyboard%20shortcuts&version=4#results",
    "https://en.wiki.example.org/wiki/Uniform_Resource_Identifier#Syntax",
    "https://forum.example.com/t/cannot-open-large-files/18273/4",
    "https://forum.example.com/search?context=topic&q=crash&skip_context=true",
    "https://shop.example.com/cart?item=4711&quantity=2&coupon=WINTER26",
    "https://shop.example.com/products/keyboards;color=black;layout=de",
    "https://maps.example.com/tiles/14/8802/5374.png?style=dark&scale=2",
    "https://weather.example.com/forecast?lat=52.5200&lon=13.4050&units=metric&days=7",
    "https://news.example.com/2026/11/22/technology/a-rather-long-headline-of-an-article.html",
    "https://news.example.com/rss?section=science&format=atom",
    "https://video.example.com/watch?v=dQw4w9WgXcQ&t=42s&list=PL590L5WQmH8fJ54F369BLDSqIwcs",
    "https://stream.example.com:8443/live/channel7/master.m3u8?token=eyJhbGciOiJIUzI1NiJ9",
    "https://storage.example.com/bucket/backup.tar.gz?expires=1795348800&signature=Zm9vYmFy",
    "https://storage.example.com/bucket/q3.pdf?X-Expires=3600&X-Signature=5d41402abc4b2a76b971",
    "https://git.example.com/group/project/-/merge_requests/128/diffs?view=parallel",
    "https://ci.example.com/job/editor/job/main/1532/artifact/build/editor.zip",
    "https://packages.example.com/repository/releases/org/example/core/1.9.2/core-1.9.2.pom",
    "https://license.example.com/activate?key=ABCD-EFGH-IJKL-MNOP&machine=3f2a9c&user=jane",
    "https://jane:secret@files.example.com/private/notes.txt",
    "https://deploy@git.example.com:2222/group/project.git",
    "https://user:p4ss@intranet.example.com:8443/wiki/page?action=edit&section=3#editor",
    "ftp://ftp.example.org/pub/README",
    "http://proxy.example.com:3128",
};

/// Sets a text and gets all parts, each of which libcurl allocates. It does not split the query.
bool parseByCurl(std::string const& text) {
    auto* const url = curl_url();
    auto const isParsed =
        curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    for (auto const part : {CURLUPART_SCHEME, CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_HOST,
                            CURLUPART_PORT, CURLUPART_PATH, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
        char* content = nullptr;
        curl_url_get(url, part, &content, 0);
        benchmark::DoNotOptimize(content);
        curl_free(content);
    }
    curl_url_cleanup(url);
    return isParsed;
}

/// The time that all texts of the mix take together.
template <typename Parse>
double timeOfMix(Parse parse) {
    return timeOf(1, [parse] {
        for (auto const& text : MIX) {
            if (!parse(text)) {
                throw std::runtime_error("Not parsed: " + text);
            }
        }
    });
}

std::string repeated(std::string const& piece, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += piece;
    }
    return text;
}

std::string longPath(std::size_t size, unsigned) {
    return "https://example.com" + repeated("/folder", size);
}

/// The names differ and come in no order, and another one in each variant.
std::string manyParameters(std::size_t size, unsigned variant) {
    std::string text = "https://example.com/?first=1";
    for (auto name = variant; text.size() < size; name = name * 1664525U + 1013904223U) {
        text += "&p" + std::to_string(name) + "=1";
    }
    return text;
}

/// No "@" is followed by a host, so every one is tried, in vain.
std::string manyAts(std::size_t size, unsigned) {
    return "https://user" + repeated("@", size) + "/";
}

std::string manySemicolons(std::size_t size, unsigned) {
    return "https://example.com" + repeated(";", size) + "a=1";
}

using Make = std::string (*)(std::size_t size, unsigned variant);
constexpr std::size_t KIB = 1024;

/// Of short texts there are several, for the clock's sake and because the processor learns the
/// branches of a text that it meets again and again. A `Result` is made of each.
template <typename Result>
Contestant reading(std::string const& name, Make make, std::size_t size) {
    std::vector<std::string> texts;
    for (auto variant = 1U; texts.size() * size <= 128 * KIB; ++variant) {
        texts.push_back(make(size, variant));
    }
    return {name, [texts] {
                auto const readAll = [&texts] {
                    for (auto const& text : texts) {
                        benchmark::DoNotOptimize(Result(text));
                    }
                };
                return timeOf(1, readAll) / static_cast<double>(texts.size());
            }};
}

/// Compares texts of twice a size with texts of that size, from 1 KiB to 1 MiB.
template <typename Result>
void registerGrowth(std::string const& shape, Make make) {
    for (auto size = KIB; size < KIB * KIB; size *= 2) {
        registerComparison(
            "UrlGrowth/" + shape + "/" + std::to_string(size),
            {reading<Result>("doubled", make, 2 * size), reading<Result>("single", make, size)},
            0.02);
    }
}

}  // namespace

void registerUrlBenchmarks() {
    registerComparison(
        "UrlMix",
        {{"library", [] { return timeOfMix([](auto& text) { return Url(text).isValid(); }); }},
         {"regex",
          [] { return timeOfMix([](auto& text) { return Testing::ReferenceUrl(text).matches; }); }},
         {"curl", [] { return timeOfMix(parseByCurl); }}});
    registerGrowth<Url>("path", longPath);
    registerGrowth<Url>("parameters", manyParameters);
    registerGrowth<Url>("ats", manyAts);
    registerGrowth<Url>("semicolons", manySemicolons);
    // What the memory of the machine allows: the text is copied, nothing else.
    registerGrowth<std::string>("copy", longPath);
}

}  // namespace Ostrel::Networking::Benchmarks
