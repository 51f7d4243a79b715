// The OpenID provider of the sign-in tests: a real oidc-provider on 127.0.0.1 with one public native
// client (no secret, PKCE, loopback redirect on any port), one account, revocation and an interaction
// that signs the test account in and consents at once, so a browser without a person can follow it.
//
//   node provider.mjs [--port N] [--client-id ID] [--code-ttl S]
//
// Prints "ISSUER <url>" on stdout once it listens; ends on SIGTERM or when stdin closes.
import http from 'node:http';
import { parseArgs } from 'node:util';

import Provider from 'oidc-provider';

const { values: args } = parseArgs({
  options: {
    port: { type: 'string', default: '0' },
    'client-id': { type: 'string', default: 'zibu-game' },
    'code-ttl': { type: 'string', default: '60' },
  },
});

const accountId = 'zibu-tester';
let provider;
const server = http.createServer((req, res) => {
  if (req.url.startsWith('/interaction/')) {
    autoInteraction(req, res).catch((err) => {
      res.statusCode = 500;
      res.end(String(err));
    });
    return;
  }
  provider.callback()(req, res);
});

// The one "person": signs in as the test account, then grants whatever the client asked for.
async function autoInteraction(req, res) {
  const details = await provider.interactionDetails(req, res);
  const { prompt, params, session, grantId } = details;
  if (prompt.name === 'login') {
    await provider.interactionFinished(req, res, { login: { accountId } }, { mergeWithLastSubmission: false });
    return;
  }
  const grant = grantId
    ? await provider.Grant.find(grantId)
    : new provider.Grant({ accountId: session.accountId, clientId: params.client_id });
  if (prompt.details.missingOIDCScope) grant.addOIDCScope(prompt.details.missingOIDCScope.join(' '));
  if (prompt.details.missingOIDCClaims) grant.addOIDCClaims(prompt.details.missingOIDCClaims);
  await provider.interactionFinished(req, res, { consent: { grantId: await grant.save() } });
}

server.listen(Number(args.port), '127.0.0.1', () => {
  const issuer = `http://127.0.0.1:${server.address().port}`;
  provider = new Provider(issuer, {
    clients: [{
      client_id: args['client-id'],
      application_type: 'native',
      token_endpoint_auth_method: 'none',
      grant_types: ['authorization_code', 'refresh_token'],
      response_types: ['code'],
      redirect_uris: ['http://127.0.0.1/callback'],
    }],
    async findAccount(ctx, sub) {
      if (sub !== accountId) return undefined;
      return { accountId: sub, async claims() { return { sub, name: 'Zibu Tester' }; } };
    },
    claims: { openid: ['sub'], profile: ['name'] },
    scopes: ['openid', 'offline_access', 'profile'],
    features: {
      devInteractions: { enabled: false },
      revocation: { enabled: true },
      userinfo: { enabled: true },
    },
    pkce: { required: () => true },
    ttl: {
      AuthorizationCode: Number(args['code-ttl']),
      AccessToken: 600,
      IdToken: 600,
      RefreshToken: 3600,
      Grant: 3600,
      Session: 3600,
      Interaction: 600,
    },
    cookies: { keys: ['zibu-test-cookie-key'] },
  });
  process.stdout.write(`ISSUER ${issuer}\n`);
});

const stop = () => {
  server.close(() => process.exit(0));
  setTimeout(() => process.exit(0), 300).unref();
};
process.on('SIGTERM', stop);
process.stdin.on('end', stop);
process.stdin.resume();
