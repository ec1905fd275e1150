// Loads the static tables at start-up. A versions file names every table and
// its version (in load order); each table's text is a resource named after the
// table and the version ("text/statics/ShopItem_3"). The text goes to the
// parser; success is reported to the caller, which marks DataBase initialised.
//
// A second loader fetches the versions and tables from the content server
// through an engine::WebClient, falling back to the shipped tables whenever the
// server does not answer in time or answers with nothing usable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/statics/IParser.h"
#include "engine/Routine.h"
#include "engine/web/WebClient.h"

namespace Quillnest::Statics {

class Helper : public std::enable_shared_from_this<Helper> {
  public:
    using LoadingListener = std::function<void(bool isSuccess)>;

    static constexpr const char* POST_FIX = ".json";
    static constexpr const char* VERSION = "versions";
    static constexpr const char* DATA = "data";
    static constexpr const char* SEP = "/";
    // Each server request, the versions included, gets this long to answer.
    static constexpr double SERVER_TIMEOUT_SECONDS = 15.0;

    // Makes the one Helper (replacing an earlier one) with the parser to feed.
    static Helper* Init(std::shared_ptr<IParser> parser);
    static Helper* singleton();

    // Loads from the shipped resources and calls `callback(success)` (it may be
    // empty). Missing or rejected tables do not make the load fail; a missing
    // versions file does.
    void Load(const LoadingListener& callback);

    // The versions in use as JSON text; empty when none are loaded.
    std::string staticVersions() const;

    // The content server: `firebaseUrl` + "/" + `code` (the build settings).
    void SetContentServer(std::string_view firebaseUrl, std::string_view code);
    const std::string& URL() const { return url_; }

    // Starts the server loader as a frame-stepped routine of the current
    // engine; `callback` gets the result once it ends. Without an engine, a
    // client or a server address, it loads from the resources at once.
    engine::RoutineHandle LoadFromServer(std::shared_ptr<engine::WebClient> client, LoadingListener callback);

    // The resource path of a table's text: "text/statics/<name>_<version>".
    static std::string TablePath(std::string_view name, std::int64_t version);
    // A versions entry's value as a version number (text "3" reads as 3, 3.7 as
    // 3). What is no usable version reads as 0, as the lenient parsers read it:
    // not a number, or a number beyond the 64-bit range (1e300, 2^63, NaN).
    static std::int64_t TableVersion(const nlohmann::ordered_json& value);

  private:
    explicit Helper(std::shared_ptr<IParser> parser) : _parser(std::move(parser)) {}

    bool LoadFromResources();
    bool LoadData(std::string_view fileName, std::int64_t version, std::string& loadedString) const;
    engine::Routine Co_LoadFromServer(std::shared_ptr<Helper> self, std::shared_ptr<engine::WebClient> client,
                                      LoadingListener callback);
    // Kept for the server loader: the shipped build keeps no downloaded tables.
    void SaveToLocal(std::string_view, std::int64_t, std::string_view) const {}
    bool FallBackToResources(const LoadingListener& callback);

    std::shared_ptr<IParser> _parser;
    std::optional<nlohmann::ordered_json> staticVersionSet;
    std::string url_;
};

}  // namespace Quillnest::Statics
