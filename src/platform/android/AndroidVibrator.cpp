/*
 * Drives the device vibrator through JNI. The constructor walks from the player class to its
 * current activity, from there to the vibrator service, and looks up the two methods that
 * HasVibrator and Vibrate call. It stops at the first step that fails, and the later calls then
 * find a null member and do nothing. A JNIEnv belongs to one thread, so the object must be made,
 * used and destroyed on the thread of the environment it was given.
 */
#include "platform/android/AndroidVibrator.h"

#include "platform/core/Log.h"

#include <jni.h>

#include <string>

namespace Platform {
namespace {

JNIEnv* Env(void* env) { return static_cast<JNIEnv*>(env); }

// A pending Java exception is cleared, so that the next JNI call is legal, and logged.
bool Failed(JNIEnv* env, const char* step) {
    // JNI reports a Java exception only as a pending state, so this has to follow each call that
    // may throw.
    if (env->ExceptionCheck() == JNI_TRUE) {
        env->ExceptionClear();
        Log::Error(std::string("Vibration: ") + step + " threw; the device cannot vibrate");
        return true;
    }
    return false;
}

}  // namespace

AndroidVibrator::AndroidVibrator(void* jniEnv) : m_env(jniEnv) {
    JNIEnv* env = Env(m_env);
    if (env == nullptr) {
        Log::Error("Vibration: no JNI environment; the device cannot vibrate");
        return;
    }
    jclass player = env->FindClass(kPlayerClass);
    // The exception test comes first, because a null check alone would leave the exception pending
    // for the next JNI call.
    if (Failed(env, "finding the player class") || player == nullptr) return;
    // Local references end when the native call returns to Java; the global one lets the class
    // outlive the constructor.
    m_playerClass = env->NewGlobalRef(player);
    env->DeleteLocalRef(player);

    jfieldID field = env->GetStaticFieldID(static_cast<jclass>(m_playerClass), "currentActivity",
                                           "Landroid/app/Activity;");
    if (Failed(env, "finding currentActivity") || field == nullptr) return;
    jobject activity = env->GetStaticObjectField(static_cast<jclass>(m_playerClass), field);
    if (Failed(env, "reading currentActivity") || activity == nullptr) return;
    m_currentActivity = env->NewGlobalRef(activity);
    env->DeleteLocalRef(activity);

    jclass activityClass = env->GetObjectClass(static_cast<jobject>(m_currentActivity));
    jmethodID getSystemService =
        env->GetMethodID(activityClass, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
    // Deleting a local reference is allowed while an exception is pending, so this can come before
    // the check and also covers the early return.
    env->DeleteLocalRef(activityClass);
    if (Failed(env, "finding getSystemService") || getSystemService == nullptr) return;
    jstring name = env->NewStringUTF("vibrator");
    jobject vibrator = env->CallObjectMethod(static_cast<jobject>(m_currentActivity), getSystemService, name);
    env->DeleteLocalRef(name);
    if (Failed(env, "getSystemService(\"vibrator\")") || vibrator == nullptr) return;
    m_vibrator = env->NewGlobalRef(vibrator);
    env->DeleteLocalRef(vibrator);

    jclass vibratorClass = env->GetObjectClass(static_cast<jobject>(m_vibrator));
    m_hasVibrator = env->GetMethodID(vibratorClass, "hasVibrator", "()Z");
    // A missing method disables only its own call: without hasVibrator the object can still
    // vibrate, and the lookup of vibrate goes on with no exception pending.
    if (Failed(env, "finding hasVibrator")) m_hasVibrator = nullptr;
    // The signature (J)V means one Java long and no result, which is why Vibrate casts its
    // argument to jlong.
    m_vibrate = env->GetMethodID(vibratorClass, "vibrate", "(J)V");
    if (Failed(env, "finding vibrate")) m_vibrate = nullptr;
    env->DeleteLocalRef(vibratorClass);
}

AndroidVibrator::~AndroidVibrator() {
    JNIEnv* env = Env(m_env);
    if (env == nullptr) return;
    // Each reference is tested on its own, since the constructor may have stopped after any of
    // them. Method IDs are not references and need no release.
    if (m_vibrator != nullptr) env->DeleteGlobalRef(static_cast<jobject>(m_vibrator));
    if (m_currentActivity != nullptr) env->DeleteGlobalRef(static_cast<jobject>(m_currentActivity));
    if (m_playerClass != nullptr) env->DeleteGlobalRef(static_cast<jobject>(m_playerClass));
}

bool AndroidVibrator::HasVibrator() const {
    JNIEnv* env = Env(m_env);
    if (env == nullptr || m_vibrator == nullptr || m_hasVibrator == nullptr) return false;
    const jboolean has =
        env->CallBooleanMethod(static_cast<jobject>(m_vibrator), static_cast<jmethodID>(m_hasVibrator));
    // Failed has to run first: after an exception the returned value means nothing, and the
    // exception must be cleared in any case.
    return !Failed(env, "hasVibrator") && has == JNI_TRUE;
}

void AndroidVibrator::Vibrate(int64_t milliseconds) {
    JNIEnv* env = Env(m_env);
    // Without a vibrator or its method the request is dropped silently; the constructor has
    // already logged any exception it met.
    if (env == nullptr || m_vibrator == nullptr || m_vibrate == nullptr) return;
    env->CallVoidMethod(static_cast<jobject>(m_vibrator), static_cast<jmethodID>(m_vibrate),
                        static_cast<jlong>(milliseconds));
    (void)Failed(env, "vibrate");
}

}  // namespace Platform
