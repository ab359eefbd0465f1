#pragma once

// The framework's events in declaration order, one line each: X(name, argument types...).
// The registry expands it into its static events, its name map and its count.
#define TAVRIN_FRAMEWORK_EVENTS(X)                                         \
    X(AdEnabled)                                                           \
    X(AdDisabled)                                                          \
    X(ApplicationLoaded)                                                   \
    X(ApplicationStarted)                                                  \
    X(ApplicationFinished)                                                 \
    X(ApplicationResumed)                                                  \
    X(ApplicationPaused, bool)                                             \
    X(BannerShowed)                                                        \
    X(BannerHidden)                                                        \
    X(ButtonDown)                                                          \
    X(ButtonUp)                                                            \
    X(ButtonClicked)                                                       \
    X(DevelopEnabled)                                                      \
    X(DevelopDisabled)                                                     \
    X(DirectorStarted)                                                     \
    X(GyroscopeEnabled)                                                    \
    X(GyroscopeDisabled)                                                   \
    X(GyroscopeStateChanged)                                               \
    X(IncentivizedShowed)                                                  \
    X(IncentivizedHidden)                                                  \
    X(IncentivizedSucceed)                                                 \
    X(IncentivizedFailed)                                                  \
    X(EditorInternetSettingsChanged)                                       \
    X(InternetEnabled)                                                     \
    X(InternetDisabled)                                                    \
    X(InterstitialShowed)                                                  \
    X(InterstitialHidden)                                                  \
    X(ItemUnlocked, ::Tavrin::ItemData)                                    \
    X(ItemRejected, ::Tavrin::ItemData)                                    \
    X(ItemSelected, ::Tavrin::ItemData)                                    \
    X(LevelStarted, int)                                                   \
    X(LevelFinished, int)                                                  \
    X(LevelFailed, int, int)                                               \
    X(LevelSucceed, int, int)                                              \
    X(TwitterOpened)                                                       \
    X(InstagramOpened)                                                     \
    X(FacebookOpened)                                                      \
    X(YoutubeOpened)                                                       \
    X(ReviewOpened)                                                        \
    X(EditorMusicSettingsChanged)                                          \
    X(MusicEnabled)                                                        \
    X(MusicDisabled)                                                       \
    X(MusicPaused)                                                         \
    X(MusicResumed)                                                        \
    X(MusicStopped)                                                        \
    X(EditorNotificationsSettingsChanged)                                  \
    X(NotificationsPermissionsAccepted)                                    \
    X(NotificationsPermissionsRejected)                                    \
    X(PipelineChanged, int)                                                \
    X(PresentBecameAvailable)                                              \
    X(PresentReceived)                                                     \
    X(PrivacyAccepted)                                                     \
    X(PrivacyRejected)                                                     \
    X(PromotionShowed, bool)                                               \
    X(PromotionHidden)                                                     \
    X(PromotionFailed)                                                     \
    X(PublisherAggressivePromotionEnabled)                                 \
    X(PurchaseSucceed)                                                     \
    X(PurchaseFailed)                                                      \
    X(PurchaseCancelled)                                                   \
    X(RestoreSucceed, std::string)                                         \
    X(RestoreFailed)                                                       \
    X(PurchaseInvalidProductReceived, std::string)                         \
    X(PurchaseValidProductReceived, std::string, std::string, std::string) \
    X(RemoteParametersReceived, std::string)                               \
    X(PostReset)                                                           \
    X(PreReset)                                                            \
    X(Reset)                                                               \
    X(RewardStateWaiting)                                                  \
    X(RewardStateAvailable)                                                \
    X(RewardStateChanged)                                                  \
    X(EditorServicesSettingsChanged)                                       \
    X(ServicesConnected)                                                   \
    X(ServicesDisconnected)                                                \
    X(ServicesConnectionStateChanged)                                      \
    X(ShareSucceed)                                                        \
    X(ShareFailed)                                                         \
    X(ShareCancelled)                                                      \
    X(SoundEnabled)                                                        \
    X(SoundDisabled)                                                       \
    X(StageStarted, int, int)                                              \
    X(StageFailed, int, int)                                               \
    X(StageSucceed, int, int)                                              \
    X(StageFinished, int, int)                                             \
    X(Update)                                                              \
    X(LateUpdate)                                                          \
    X(EditorVibrationSettingsChanged)                                      \
    X(VibrationEnabled)                                                    \
    X(VibrationDisabled)                                                   \
    X(VibrationStateChanged)
