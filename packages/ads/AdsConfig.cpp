// Reading the ads settings file; each bad value is reported and replaced by its default.
#include "packages/ads/AdsConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonFile.h"

namespace ads {

using json = engine::Json;

// Turns the ads settings JSON into an AdsConfig. Load reads a file's text and passes it to
// FromJson, which parses it and calls Read; Check calls the same Read on an already parsed
// document, so the run-time load and the content check apply the same rules. Read starts from a
// default AdsConfig and overwrites a field once its value has passed, so a missing or refused key
// keeps the default. Reader carries the path and the place problems go: a log, or an error list.
// PathFor takes the first non-empty root of the options, the environment variable and the source
// tree.
std::string AdsConfig::PathFor(const engine::WorldOptions& options) {
    std::string root = options.contentRoot;
    if (root.empty())
        if (const char* env = std::getenv("KOSMARA_CONTENT_DIR")) root = env;
    // The source tree's content folder, as the engine's resources fall back to.
    if (root.empty())
        root =
            (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content").string();
    return root + "/settings/ads.json";
}

AdsConfig AdsConfig::Load(const std::string& path, engine::Log& log) {
    std::ifstream in(path);
    // A file that cannot be opened is a warning, not an error: the caller gets the defaults, with
    // empty ids and an empty source.
    if (!in) {
        log.Warning("ads: no settings file at " + path +
                    "; adverts cannot load until it gives appId, interstitialAdUnitId and rewardedAdUnitId");
        return AdsConfig{};
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path, log);
}

namespace {

// Copies one checked value at a time into the field it is given. Either log or errors may be null,
// and a null one is skipped. The path is held by reference, so it must outlive the Reader.
class Reader {
public:
    // Problems go to `log` at run time; the check collects the errors in `errors` instead.
    Reader(const std::string& path, engine::Log* log, std::vector<engine::ContentError>* errors)
        : path_(path), log_(log), errors_(errors) {}

    // The `where` prefix is the dotted path of the enclosing object, such as "network.", and is
    // used only to name the key in a message. A wrong type leaves `out` untouched.
    void String(const json& obj, const char* key, const std::string& where, std::string& out) {
        if (!obj.contains(key)) return;
        const json& v = obj.at(key);
        if (v.is_string())
            out = v.get<std::string>();
        else
            Bad(where + key, "a string", v);
    }
    // Both bounds are allowed: with 0 to 1, a value of 1 is stored, while 1.5 is reported and
    // `out` keeps what it held.
    void Number(const json& obj, const char* key, const std::string& where, double& out, double lo,
                double hi) {
        if (!obj.contains(key)) return;
        const json& v = obj.at(key);
        if (!v.is_number()) return Bad(where + key, "a number", v);
        const double d = v.get<double>();
        if (d < lo || d > hi) {
            std::ostringstream range;
            range << "a number from " << lo << " to " << hi;
            return Bad(where + key, range.str(), v);
        }
        out = d;
    }
    // Unknown keys are only a warning in the log, so Check, which has no log, does not list them.
    void UnknownKeys(const json& obj, const std::string& where, std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok && log_)
                log_->Warning("ads: " + path_ + ": unknown key '" + where + it.key() +
                              "' (ignored; check its spelling)");
        }
    }
    void Bad(const std::string& key, const std::string& wanted, const json& got) {
        if (log_)
            log_->Error("ads: " + path_ + ": '" + key + "' must be " + wanted + ", not " + got.dump() +
                        "; using the default");
        if (errors_) {
            // The dotted key becomes a JSON pointer: "network.reward.amount" turns into
            // "/network/reward/amount". This works because the key names passed in contain no dots
            // of their own.
            std::string pointer = "/" + key;
            for (char& ch : pointer)
                if (ch == '.') ch = '/';
            errors_->push_back({path_, pointer, 0, 0, "must be " + wanted + ", not " + got.dump(), true});
        }
    }

private:
    const std::string& path_;
    engine::Log* log_;
    std::vector<engine::ContentError>* errors_;
};

}  // namespace

AdsConfig AdsConfig::FromJson(const std::string& text, const std::string& path, engine::Log& log) {
    engine::Result<engine::Json> doc = engine::JsonFile::Parse(text, path);
    // Text that does not parse and JSON that is not an object end the same way: one error and a
    // default config whose source stays empty.
    if (!doc || !doc->is_object()) {
        log.Error("ads: " + path + " is not a JSON object; fix the file (adverts cannot load until then)");
        return AdsConfig{};
    }
    return Read(*doc, path, &log, nullptr);
}

std::vector<engine::ContentError> AdsConfig::Check(const engine::Json& doc, const std::string& file) {
    std::vector<engine::ContentError> errors;
    // Read looks keys up by name, so anything but an object has to be turned away first.
    if (!doc.is_object()) {
        errors.push_back(
            {file, "/", 0, 0, "expected an object, got " + engine::JsonText::Describe(doc), true});
        return errors;
    }
    // The config is dropped here; the pass is run for the errors it collects.
    Read(doc, file, nullptr, &errors);
    return errors;
}

AdsConfig AdsConfig::Read(const engine::Json& doc, const std::string& path, engine::Log* log,
                          std::vector<engine::ContentError>* errors) {
    AdsConfig c;
    // Set before any value is checked, so source names the file even when every value in it was
    // refused.
    c.source = path;
    Reader r(path, log, errors);
    r.UnknownKeys(doc, "", {"appId", "interstitialAdUnitId", "rewardedAdUnitId", "network"});
    r.String(doc, "appId", "", c.appId);
    r.String(doc, "interstitialAdUnitId", "", c.interstitialAdUnitId);
    r.String(doc, "rewardedAdUnitId", "", c.rewardedAdUnitId);
    if (doc.contains("network")) {
        const json& n = doc.at("network");
        if (!n.is_object()) {
            r.Bad("network", "an object", n);
        } else {
            r.UnknownKeys(n, "network.",
                          {"loadLatency", "fillRate", "noFillMessage", "showFailMessage", "reward"});
            // Number writes doubles while these two fields are floats, hence the temporaries. They
            // start from the current defaults, so a missing or refused key writes the same value
            // back, such as 0.5 for loadLatency.
            double latency = c.loadLatency, fill = c.fillRate;
            r.Number(n, "loadLatency", "network.", latency, 0, 3600);
            r.Number(n, "fillRate", "network.", fill, 0, 1);
            c.loadLatency = static_cast<float>(latency);
            c.fillRate = static_cast<float>(fill);
            r.String(n, "noFillMessage", "network.", c.noFillMessage);
            r.String(n, "showFailMessage", "network.", c.showFailMessage);
            // Type and amount are replaced independently: a reward of {"amount": 25} keeps the
            // default type and grants 25 coins.
            if (n.contains("reward")) {
                const json& w = n.at("reward");
                if (!w.is_object()) {
                    r.Bad("network.reward", "an object", w);
                } else {
                    r.UnknownKeys(w, "network.reward.", {"type", "amount"});
                    r.String(w, "type", "network.reward.", c.reward.Type);
                    r.Number(w, "amount", "network.reward.", c.reward.Amount, -1e9, 1e9);
                }
            }
        }
    }
    return c;
}

}  // namespace ads
