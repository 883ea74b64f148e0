// The recipes of docs/cookbook/networks.md.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "examples/Explanation.h"
#include "examples/LocalServer.h"
#include "examples/MirrorAdapter.h"
#include "examples/SelectiveProxyProvider.h"
#include "examples/TryAgainAdapter.h"
#include "tests/Support/Operations.h"
#include "tests/Support/RawServer.h"
#include "tests/Support/ScriptedClient.h"
#include "tests/recipes/RunProgram.h"

namespace Recipes {

using namespace std::chrono_literals;
using namespace Testing;
using namespace ::testing;
using Code = ErrorCode;

static Response answer(Code code, int status, std::string const& retryAfter = "") {
    return {status, "", {{"Retry-After", retryAfter}}, {}, {code, ""}, "", ""};
}

TEST(TryAgainRecipe, RepeatsOnlyWhatMaySucceedLater) {
    EXPECT_EQ(retryAfter(answer(Code::Ok, 429)), 0s);
    EXPECT_EQ(retryAfter(answer(Code::Ok, 503, "7")), 7s);
    EXPECT_EQ(retryAfter(answer(Code::Ok, 503, "Sun, 22 Nov 2026 10:00:00 GMT")), 0s);
    EXPECT_GT(retryAfter(answer(Code::Ok, 503, std::string(30, '9'))), 24h);
    EXPECT_EQ(retryAfter(answer(Code::ConnectionFailure, 0)), 0s);
    EXPECT_EQ(retryAfter(answer(Code::HostResolutionFailure, 0)), 0s);
    EXPECT_EQ(retryAfter(answer(Code::ConnectionFailure, 302)), std::nullopt);
    EXPECT_EQ(retryAfter(answer(Code::OperationTimedOut, 503)), std::nullopt);
    EXPECT_EQ(retryAfter(answer(Code::Ok, 404)), std::nullopt);
    EXPECT_EQ(retryAfter(answer(Code::Ok, 500)), std::nullopt);
}

TEST(TryAgainRecipe, EndsAfterItsAttemptsAndIfItWouldHaveToWaitTooLong) {
    auto const inner = std::make_shared<ScriptedClient>();
    for (auto attempt = 1; attempt <= 15; ++attempt) {
        inner->answer(answer(Code::Ok, 503));
    }
    inner->answer(answer(Code::Ok, 503, "1"));
    TryAgainAdapter client(inner, 15, 1ms, 2ms);
    auto const start = std::chrono::steady_clock::now();
    (void)client.post({}, "after 15 attempts", {});
    (void)client.post({}, "at once", {});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "the longest pause is exceeded";
}

TEST(TryAgainRecipe, PausesLongerEachTimeAndAsLongAsAskedUntilCancelled) {
    auto const inner = std::make_shared<ScriptedClient>();
    for (auto const* const asked : {"", "", "1"}) {
        inner->answer(answer(Code::Ok, 503, asked));
    }
    std::vector<int> steps(4);  // Of at most 50 ms, after each call.
    Options options;
    options.isCancelled = [&] { return ++steps[inner->calls().size()] == 23; };
    auto const start = std::chrono::steady_clock::now();
    auto const response = TryAgainAdapter(inner, 4, 100ms, 1h).get({}, options);
    EXPECT_EQ(response.error.code, Code::RequestCancelled);
    EXPECT_THAT(steps, ElementsAre(0, AllOf(Ge(1), Le(2)), AllOf(Ge(2), Le(4)), 23));
    EXPECT_GT(std::chrono::steady_clock::now() - start, 1200ms);
}

TEST(MirrorRecipe, SendsTheThirdAttemptToTheMirrorWithItsOwnUserInfo) {
    auto const inner = std::make_shared<ScriptedClient>(
        std::vector{Code::OperationTimedOut, Code::OperationTimedOut, Code::Ok});
    std::string const url = "http://ada:secret@first.test:1/path?a=1";
    (void)addMirror(inner, std::string("https://eve@mirror.test:2/ignored"), 5)->get({url}, {});
    EXPECT_EQ(inner->calls().at(1).request.url.toString(), url);
    EXPECT_EQ(inner->calls().at(2).request.url.toString(), "https://eve@mirror.test:2/path?a=1");
}

struct OneProxy final : IProxyProvider {
    ProxyInfo getProxy(std::string const&) const override { return {ProxyType::Http, "proxy", 1}; }
};

TEST(SelectiveProxyRecipe, LeavesOutTheListedHosts) {
    SelectiveProxyProvider const provider(std::make_unique<OneProxy>(), {"local", ".alpha.test"});
    for (auto const* const url : {"http://u:p@LOCAL:80/a?b=1/2#/c", "http://a.b.alpha.test/?a=/"}) {
        EXPECT_EQ(provider.getProxy(url).host, "") << url;
    }
    for (auto const* const url : {"http://alpha.test", "http://a.local", "http://notalpha.test",
                                  "http://beta.test/local?.alpha.test", "local"}) {
        EXPECT_EQ(provider.getProxy(url).host, "proxy") << url;
    }
}

TEST(NetworkRecipes, SendNothingOfflineAndNothingInTheClear) {
    LocalServer const server;
    EXPECT_EQ(run("networking_off", {server.url(), "--offline"}).output, "nothing new\n");
    EXPECT_NE(run("forced_https", {server.url()}).status, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST(ExplanationRecipe, SaysWhyACallFailed) {
    std::string const refused = "http://127.0.0.1:1/";
    auto const unknown = "http://" + std::string(64, 'a') + ".test:1/";  // Too long a label.
    RawServer const silent(endless(""));
    RawServer const cut(answering("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\ncut"));
    RawServer const closed(answering("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"));
    RawServer const ok(answering(EMPTY_OK));
    struct Row {
        std::string url, proxy;
        Matcher<Code> code;
        std::string words;
    };
    auto const isClosed = AnyOf(Code::NetworkReceiveError, Code::ConnectionFailure);
    for (auto const& [url, proxy, code, words] : std::vector<Row>{
             {refused, "", Code::ConnectionFailure, "cannot be reached"},
             {ok.url(), refused, Code::ConnectionFailure, "cannot be reached"},
             {unknown, "", Code::HostResolutionFailure, "this name"},
             {ok.url(), unknown, Code::ProxyResolutionFailure, "proxy"},
             {cut.url(), "", Code::InternalError, "broke off"},
             {"https://host.test/", closed.url(), isClosed, "."},
             {silent.url(), "", Code::OperationTimedOut, "too long"},
             {"ftp://127.0.0.1", "", Code::UnsupportedProtocol, "address"},
             {"no URL", "", Code::NotPerformed, "address"},
             {closed.url(), "", Code::Ok, "log in"},
             {"http://host.test/", closed.url(), Code::Ok, "log in"},
         }) {
        auto options = patient();
        options.timeout = url == silent.url() ? 50'000 : options.timeout;
        options.proxy = proxy;
        auto const response = get(url, options);
        EXPECT_THAT(response.error.code, code) << url << response.error.message;
        EXPECT_THAT(explanationOf(response), HasSubstr(words)) << url;
    }
    EXPECT_EQ(explanationOf(get(ok.url())), "");
}

}  // namespace Recipes
