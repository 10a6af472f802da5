/*
 * Runs web requests over one libcurl multi handle without blocking the game. Begin adds a transfer
 * to it, and Poll, which must be called regularly for anything to move, drives them all, follows
 * redirects hop by hop and ends those that finish, fail, stall or are cancelled. An accepted
 * request sits in the active list until Poll or CancelAll takes it out and reports it through
 * Finish.
 */
#include "haul/web/CurlWebService.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "CurlTransfer.h"

namespace haul {

namespace {

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

struct CurlWebService::Impl {
  struct Active {
    Pending pending;
    // libcurl keeps raw pointers to the transfer, so it lives on the heap and stays put when the
    // vector moves its entries.
    std::unique_ptr<CurlTransfer> transfer;
  };
  CURLM* multi = nullptr;
  std::vector<Active> active;
};

void CurlWebService::Startup() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlWebService::CurlWebService(Log& log, WebLimits limits)
    : WebService(log, limits), impl_(std::make_unique<Impl>()) {
  Startup();
  impl_->multi = curl_multi_init();
}

CurlWebService::~CurlWebService() {
  // Easy handles must leave the multi handle before it is cleaned up.
  CancelAll("the game is closing");
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::size_t CurlWebService::running() const {
  return impl_->active.size();
}

void CurlWebService::Begin(Pending pending) {
  auto transfer = std::make_unique<CurlTransfer>(limits(), pending.maxBytes);
  std::string error;
  if (!impl_->multi) error = "cannot start the transfer library";
  // Aim's result is not needed: it fills error whenever it fails, and any error ends the request
  // here, before Begin returns.
  if (error.empty()) transfer->Aim(pending.url, error);
  if (error.empty() && curl_multi_add_handle(impl_->multi, transfer->handle()) != CURLM_OK)
    error = "cannot start the transfer";
  if (!error.empty()) {
    Finish(pending, Outcome::Failed(error));
    return;
  }
  impl_->active.push_back(Impl::Active{std::move(pending), std::move(transfer)});
}

void CurlWebService::Poll() {
  // A non-empty list also means multi is not null, since Begin refuses requests without it.
  if (impl_->active.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(impl_->multi, &stillRunning);

  // Hops that ended, by the library's account.
  std::vector<std::pair<CurlTransfer*, CURLcode>> ended;
  // A message is valid only until its handle is removed from multi, so the results are copied out
  // before the loop below removes any.
  int left = 0;
  while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left))
    if (m->msg == CURLMSG_DONE) {
      CurlTransfer* t = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
      ended.emplace_back(t, m->data.result);
    }

  const auto now = CurlTransfer::Clock::now();
  std::vector<Impl::Active> keep;
  std::vector<std::pair<Impl::Active, Outcome>> finished;
  for (Impl::Active& a : impl_->active) {
    CurlTransfer& t = *a.transfer;
    const auto hop = std::find_if(ended.begin(), ended.end(), [&](const auto& e) { return e.first == &t; });
    Outcome out;
    out.redirects = t.redirects;
    bool over = true;
    if (hop == ended.end()) {
      // An unfinished hop goes on unless nobody holds its state any more, a cancel was asked for,
      // or CheckClocks gives a reason to stop.
      const std::shared_ptr<WebRequestState> state = a.pending.state.lock();
      if (!state)
        out.error = "cancelled: nothing waits for it any more";
      else if (state->cancelRequested())
        out.error = "cancelled";
      else
        out.error = t.CheckClocks(now);
      over = !out.error.empty();
      if (over) {
        out.status = t.status();
        out.bytes = t.body().size();
      }
    } else if (hop->second != CURLE_OK) {
      out.status = t.status();
      out.bytes = t.body().size();
      out.error = t.Describe(hop->second);
    } else if (const int status = t.status(); IsRedirect(status)) {
      char* target = nullptr;
      curl_easy_getinfo(t.handle(), CURLINFO_REDIRECT_URL, &target);
      out.status = status;
      std::string reason;
      if (!target) {
        out.error = "a redirect (status " + std::to_string(status) + ") that says not where to";
      } else if (t.redirects >= limits().maxRedirects) {
        // With maxRedirects at 3, the third redirect is still followed and the fourth ends the
        // request here.
        out.error = "more than " + std::to_string(limits().maxRedirects) + " redirects";
      } else if (!addressRule().Allows(target, reason)) {
        out.error = std::string("redirect to ") + target + " refused: " + reason;
      } else {
        // The next hop on the same handle, so a connection to the same server is reused.
        const std::string next = target;
        // A handle that is done still belongs to multi and cannot be added again until it is
        // removed.
        curl_multi_remove_handle(impl_->multi, t.handle());
        ++t.redirects;
        log().Info("web: " + a.pending.url + ": redirected to " + next);
        if (!t.Aim(next, out.error) || curl_multi_add_handle(impl_->multi, t.handle()) != CURLM_OK) {
          if (out.error.empty()) out.error = "cannot follow the redirect";
          out.redirects = t.redirects;
        } else {
          over = false;
        }
      }
    } else {
      out.status = status;
      // The size is read before TakeBody moves the body out; an error status still delivers its
      // body.
      out.bytes = t.body().size();
      out.body = t.TakeBody();
      if (status >= 400)
        out.error = "HTTP status " + std::to_string(status);
      else if (status < 200 || status >= 300)
        out.error = "unexpected HTTP status " + std::to_string(status);
    }
    if (!over) {
      keep.push_back(std::move(a));
      continue;
    }
    curl_multi_remove_handle(impl_->multi, t.handle());
    finished.emplace_back(std::move(a), std::move(out));
  }
  impl_->active = std::move(keep);
  // Finished last, so a routine's new request made later in this frame finds the list whole.
  for (auto& [a, out] : finished) Finish(a.pending, std::move(out));
}

void CurlWebService::CancelAll(const std::string& reason) {
  // The list is emptied first, so a request begun while these are finishing is not touched by this
  // loop.
  std::vector<Impl::Active> ending = std::move(impl_->active);
  impl_->active.clear();
  for (Impl::Active& a : ending) {
    curl_multi_remove_handle(impl_->multi, a.transfer->handle());
    Outcome out = Outcome::Failed("cancelled: " + reason);
    out.status = a.transfer->status();
    out.bytes = a.transfer->body().size();
    out.redirects = a.transfer->redirects;
    a.transfer.reset();  // closes its connection now
    Finish(a.pending, std::move(out));
  }
}

}  // namespace haul
