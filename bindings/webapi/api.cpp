#include "bindings/webapi/api.h"

#include <exception>

#include "engine/native/http_client.h"
#include "engine/native/main_thread_queue.h"
#include "framework/services/build.h"

namespace Tavrin::Api {
namespace {

Settings& Current() {
    static Settings settings;
    return settings;
}

// The token travels in the query, so it may only go out encrypted; plain http is for a server on
// this machine (tests, local development). The host is the one libcurl will connect to, and a base
// with user info, a query or a fragment is refused: each would move the path the token is sent to.
bool IsAllowedBase(std::string_view base) {
    const std::optional<engine::native::UrlParts> url = engine::native::ParseUrl(base);
    if (!url || url->hasUserInfo || url->hasQueryOrFragment) return false;
    if (url->scheme == "https") return true;
    return url->scheme == "http" &&
           (url->host == "127.0.0.1" || url->host == "localhost" || url->host == "[::1]");
}

void Fail(Callback done, std::string error) {
    engine::native::MainThreadQueue::Post([done = std::move(done), error = std::move(error)] {
        Result result;
        result.error = error;
        if (done) done(result);
    });
}

void Send(std::string_view method, std::optional<QueryParameters> parameters, Callback done) {
    const Settings& settings = Current();
    if (!IsAllowedBase(settings.basement))
        return Fail(std::move(done), "the web API base address is missing or not https");
    const QueryParameters pairs = Api::SetParameters(std::move(parameters));
    engine::native::HttpRequest request;
    // The method is encoded like the values, so no name can reach another path or add a query.
    std::string_view base = settings.basement;
    while (base.ends_with('/')) base.remove_suffix(1);
    request.url = std::string(base) + "/" + PercentEncode(method) + "/" + ToQueryString(pairs);
    request.timeoutMs = settings.timeoutMs;
    request.maxBodyBytes = settings.maxResponseBytes;
    engine::native::HttpGet(std::move(request),
                            [done = std::move(done)](const engine::native::HttpResponse& response) {
                                Result result;
                                result.ok = response.ok;
                                result.status = response.status;
                                result.text = response.body;
                                result.error = response.error;
                                if (done) done(result);
                            });
}

}  // namespace

void Api::Configure(Settings settings) {
    Current() = std::move(settings);
}

void Api::Get(std::string_view method, std::optional<QueryParameters> parameters, Callback done) {
    Send(method, std::move(parameters), std::move(done));
}

void Api::Create(std::string_view method, std::optional<QueryParameters> parameters, Callback done) {
    Send(method, std::move(parameters), std::move(done));
}

QueryParameters Api::SetParameters(std::optional<QueryParameters> parameters) {
    QueryParameters result = parameters ? std::move(*parameters) : QueryParameters{};
    result.Add("mode", std::string(mode));
    result.Add("token", Current().token);
    result.Add("platform", std::string(platform));
    result.Add("less", "true");
    return result;
}

void Exceptions::Create(const std::string& condition, const std::string& stackTrace, Callback done) {
    int buildId = 0;
    try {
        buildId = Build::GetInfo().id;
    } catch (const std::exception& e) {
        return Fail(std::move(done), e.what());
    }
    QueryParameters parameters;
    parameters.Add("build", std::to_string(buildId));
    parameters.Add("condition", condition);
    parameters.Add("trace", stackTrace);
    Api::Create(method, std::move(parameters), std::move(done));
}

}  // namespace Tavrin::Api
